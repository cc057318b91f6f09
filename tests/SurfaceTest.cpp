// The rasteriser on a real surface: bars, outlines, circles and pixels, read back from the
// frame buffer.
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ScreenPixels.h"

namespace {

using platform::FrameBuffer;
using platform::Surface;
using screen_pixels::BoundsOf;
using screen_pixels::FilledRectangle;
using screen_pixels::LitPixels;
using screen_pixels::OnScreen;
using screen_pixels::PixelSet;
using screen_pixels::PixelsOfColour;
using screen_pixels::Shifted;

// GoogleTest builds a new fixture object for each test, so drawing state and pixels never pass
// from one test to the next. Reset in the constructor gives the known start the tests count on: a
// black screen and drawing colour 15.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() { surface.Reset(); }
  Surface surface;
};

// The drawing, fill and background colours and the first two text values are moved off their start
// values first, and the bar covers all 640 x 480 pixels. A Reset that left one of these behind
// would show in the checks below.
TEST_F(SurfaceTest, ResetGivesABlackScreenAndTheStartState) {
  surface.SetColor(4);
  surface.SetFillStyle(1, 3);
  surface.SetTextStyle(1, 1, 1);
  surface.SetBkColor(2);
  surface.Bar(0, 0, 639, 479);

  surface.Reset();

  EXPECT_TRUE(LitPixels(surface.Frame()).empty());
  EXPECT_EQ(surface.Color(), 15);
  EXPECT_EQ(surface.CurrentFill(), (platform::FillSettings{1, 15}));
  EXPECT_EQ(surface.Style(), (platform::TextStyle{0, 0, 1}));
  EXPECT_EQ(surface.BackgroundColor(), 0);
}

// Unlike Reset, this wipes the pixels alone, so the checks expect the values set here rather than
// the start values. The pixel at (639, 479) lies outside the bar and is the last one on the
// screen, so a clear that stopped short would leave it lit.
TEST_F(SurfaceTest, ClearDeviceBlackensTheScreenAndKeepsTheState) {
  surface.SetColor(4);
  surface.SetFillStyle(1, 3);
  surface.SetTextStyle(1, 0, 1);
  surface.Bar(10, 10, 600, 400);
  surface.PutPixel(639, 479, 9);

  surface.ClearDevice();

  EXPECT_TRUE(LitPixels(surface.Frame()).empty());
  EXPECT_EQ(surface.Color(), 4);
  EXPECT_EQ(surface.CurrentFill(), (platform::FillSettings{1, 3}));
  EXPECT_EQ(surface.Style(), (platform::TextStyle{1, 0, 1}));
}

// Only the low four bits of a colour count: 0x14 becomes 4, 0x1F becomes 15, 16 becomes 0 and
// 0x123 becomes 3. The bar and rectangle at the end use the stored colours, which shows that the
// masked values are the ones that reach the pixels.
TEST_F(SurfaceTest, ColoursAreMaskedToSixteen) {
  surface.SetColor(0x14);
  EXPECT_EQ(surface.Color(), 4);
  surface.SetFillStyle(1, 0x1F);
  EXPECT_EQ(surface.CurrentFill().colour, 15);
  surface.SetBkColor(16);
  EXPECT_EQ(surface.BackgroundColor(), 0);
  surface.PutPixel(5, 5, 0x123);
  EXPECT_EQ(surface.Frame().At(5, 5), 3);
  surface.Bar(10, 10, 10, 10);
  EXPECT_EQ(surface.Frame().At(10, 10), 15);
  surface.Rectangle(20, 20, 20, 20);
  EXPECT_EQ(surface.Frame().At(20, 20), 4);
}

// The corners go to the surface in the order given; the expected rectangle is already sorted, with
// both ends included. PrintTo makes GoogleTest report a failing case by its name instead of
// dumping the bytes of the struct.
struct CornerCase {
  const char* name;
  friend void PrintTo(const CornerCase& test, std::ostream* out) { *out << test.name; }
  int x1, y1, x2, y2;
  int left, top, right, bottom;  // the rectangle the corners stand for
};

// The first four cases name one rectangle from each order of its corners. The next three shrink it
// to a pixel, a row and a column, where opposite sides fall together. Names must stay distinct
// after CornerCaseName has replaced their punctuation, since GoogleTest refuses duplicate
// parameter names.
const CornerCase CornerCases[] = {
    {"in order", 260, 150, 380, 180, 260, 150, 380, 180},
    {"x reversed", 380, 150, 260, 180, 260, 150, 380, 180},
    {"y reversed", 260, 180, 380, 150, 260, 150, 380, 180},
    {"both reversed", 380, 180, 260, 150, 260, 150, 380, 180},
    {"one pixel", 7, 9, 7, 9, 7, 9, 7, 9},
    {"one row", 3, 40, 12, 40, 3, 40, 12, 40},
    {"one column", 30, 2, 30, 11, 30, 2, 30, 11},
    {"bottom-right corner", 639, 479, 600, 440, 600, 440, 639, 479},
};

class SurfaceCornersTest : public ::testing::TestWithParam<CornerCase> {
 protected:
  SurfaceCornersTest() { surface.Reset(); }
  Surface surface;
};

// The two colours differ so that an outline in the drawing colour would be noticed. The first
// check finds pixels outside the rectangle or missing from it; the second finds pixels inside it
// that are not colour 3.
TEST_P(SurfaceCornersTest, BarFillsBothCornersInTheFillColourWithoutOutline) {
  const CornerCase& c = GetParam();
  surface.SetColor(4);
  surface.SetFillStyle(1, 3);
  surface.Bar(c.x1, c.y1, c.x2, c.y2);

  EXPECT_EQ(LitPixels(surface.Frame()), FilledRectangle(c.left, c.top, c.right, c.bottom));
  EXPECT_EQ(PixelsOfColour(surface.Frame(), 3), FilledRectangle(c.left, c.top, c.right, c.bottom));
}

TEST_P(SurfaceCornersTest, RectangleOutlinesBothCornerColumnsAndRowsInTheDrawingColour) {
  const CornerCase& c = GetParam();
  // A set holds shared pixels once, so the corners and the flat cases need no special handling:
  // for one pixel the loops insert the same point again and again. The 121 x 31 rectangle gives 2
  // * 121 + 2 * 29 = 300 pixels.
  PixelSet outline;
  for (int x = c.left; x <= c.right; ++x)
    outline.insert({{x, c.top}, {x, c.bottom}});
  for (int y = c.top; y <= c.bottom; ++y)
    outline.insert({{c.left, y}, {c.right, y}});
  surface.SetFillStyle(1, 3);
  surface.SetColor(12);
  surface.Rectangle(c.x1, c.y1, c.x2, c.y2);

  EXPECT_EQ(LitPixels(surface.Frame()), outline);
  EXPECT_EQ(PixelsOfColour(surface.Frame(), 12), outline);
}

std::string CornerCaseName(const ::testing::TestParamInfo<CornerCase>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    // GoogleTest takes only letters, digits and underscores in parameter names, so "x reversed"
    // becomes "x_reversed". The cast is needed because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corners, SurfaceCornersTest, ::testing::ValuesIn(CornerCases), CornerCaseName);

TEST_F(SurfaceTest, RectangleLeavesItsInsideAlone) {
  surface.SetFillStyle(1, 3);
  surface.Bar(258, 148, 382, 182);
  surface.SetColor(4);
  surface.Rectangle(259, 149, 381, 181);

  // The outline lies one pixel inside the bar, so fill must survive on both sides of it. Taking
  // out the whole outlined rectangle and putting its inside back leaves a hole one pixel wide:
  // 4375 - 4059 + 3751 = 4067 pixels still in colour 3.
  EXPECT_EQ(PixelsOfColour(surface.Frame(), 3), [] {
    PixelSet cyan = FilledRectangle(258, 148, 382, 182);
    for (auto pixel : FilledRectangle(259, 149, 381, 181))
      cyan.erase(pixel);
    for (auto pixel : FilledRectangle(260, 150, 380, 180))
      cyan.insert(pixel);
    return cyan;
  }());
}

struct ClippedBarCase {
  const char* name;
  int x1, y1, x2, y2;
  int left, top, right, bottom;  // what is left on the screen; right < left for nothing
};

TEST_F(SurfaceTest, BarsAreClippedAtTheScreensEdges) {
  // Clipping keeps the part of the bar that is on the screen: "across" runs from -100 to 800 and
  // leaves columns 0 to 639. "far away" goes close to the ends of the signed 16-bit range, and no
  // part of it may wrap round onto the screen.
  const ClippedBarCase cases[] = {
      {"top-left", -10, -10, 5, 5, 0, 0, 5, 5},
      {"bottom-right", 630, 470, 700, 500, 630, 470, 639, 479},
      {"across", -100, 200, 800, 201, 0, 200, 639, 201},
      {"below the screen", 10, 480, 20, 499, 0, 0, -1, -1},
      {"left of the screen", -30, 10, -1, 20, 0, 0, -1, -1},
      {"far away", 20000, -30000, 32767, -20000, 0, 0, -1, -1},
  };
  for (const ClippedBarCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one surface, so the last bar has to go before LitPixels can be compared with
    // this case alone.
    surface.ClearDevice();
    surface.SetFillStyle(1, 14);
    surface.Bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(LitPixels(surface.Frame()), FilledRectangle(c.left, c.top, c.right, c.bottom));
  }
}

// The points are the first and the last pixel of the screen. Their colours differ from the drawing
// colour and from each other, and the count of two shows that nothing else was touched.
TEST_F(SurfaceTest, PutPixelDrawsItsOwnColourAndKeepsTheDrawingColour) {
  surface.SetColor(4);
  surface.PutPixel(0, 0, 9);
  surface.PutPixel(639, 479, 13);

  EXPECT_EQ(surface.Frame().At(0, 0), 9);
  EXPECT_EQ(surface.Frame().At(639, 479), 13);
  EXPECT_EQ(LitPixels(surface.Frame()).size(), 2u);
  EXPECT_EQ(surface.Color(), 4);
}

TEST_F(SurfaceTest, PixelsOffTheScreenChangeNothing) {
  // A screen filled with colour 2 makes a stray write of 15 visible wherever it lands, even one
  // wrapped onto another row.
  surface.SetFillStyle(1, 2);
  surface.Bar(0, 0, 639, 479);
  const FrameBuffer::Pixels before = surface.Frame().Data();
  const std::uint64_t clippedBefore = surface.Frame().ClippedWrites();

  // Counts the calls, each of them off the screen, to compare with the growth of ClippedWrites.
  // Rows 480 to 499 are the ones the match backdrop also reaches, as its stars take y below 500.
  // The loops make 20 * 92 = 1840 calls and the list below adds 4.
  int asked = 0;
  for (int y = 480; y <= 499; ++y) {
    for (int x = 0; x < 640; x += 7, ++asked)
      surface.PutPixel(x, y, 15);
  }
  // The first element spells out std::pair so that the type of the list can be deduced and the
  // others can be bare braces. The points lie just past the left, right and top edges, and at the
  // ends of the signed 16-bit range.
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {-32768, 32767}}) {
    surface.PutPixel(x, y, 15);
    ++asked;
  }

  EXPECT_EQ(surface.Frame().Data(), before);
  EXPECT_EQ(surface.Frame().ClippedWrites() - clippedBefore, static_cast<std::uint64_t>(asked));
}

// Calls that use the drawing colour, the fill colour and a colour of their own are mixed, so one
// that overwrote another's setting would spoil a later shape. The circle is checked at its
// rightmost pixel, 70 + 5 = 75.
TEST_F(SurfaceTest, DrawingStateCarriesOverFromCallToCall) {
  surface.SetColor(4);
  surface.SetFillStyle(1, 3);
  surface.Rectangle(10, 10, 20, 20);
  surface.Bar(30, 10, 40, 20);
  surface.PutPixel(50, 10, 9);
  surface.Circle(70, 15, 5);
  surface.Bar(80, 10, 90, 20);
  surface.Rectangle(100, 10, 110, 20);

  EXPECT_EQ(surface.Frame().At(10, 10), 4);
  EXPECT_EQ(surface.Frame().At(30, 10), 3);
  EXPECT_EQ(surface.Frame().At(50, 10), 9);
  EXPECT_EQ(surface.Frame().At(75, 15), 4);
  EXPECT_EQ(surface.Frame().At(80, 10), 3);
  EXPECT_EQ(surface.Frame().At(100, 10), 4);
  EXPECT_EQ(surface.Color(), 4);
  EXPECT_EQ(surface.CurrentFill(), (platform::FillSettings{1, 3}));
}

// Both are settings: the pixels already in the frame buffer keep their colour indices. The
// fill shows in the next bar; the background stays black whatever is asked (the game only
// ever asks for black), so a cleared screen is black.
TEST_F(SurfaceTest, SetFillStyleAndSetBkColorChangeNoPixel) {
  surface.PutPixel(5, 5, 9);
  const PixelSet before = LitPixels(surface.Frame());

  surface.SetFillStyle(1, 2);
  surface.SetBkColor(2);
  EXPECT_EQ(LitPixels(surface.Frame()), before);
  EXPECT_EQ(surface.Frame().At(5, 5), 9);

  surface.Bar(10, 10, 12, 12);
  EXPECT_EQ(surface.Frame().At(10, 10), 2);
  EXPECT_EQ(surface.Frame().At(12, 12), 2);
  surface.ClearDevice();
  EXPECT_TRUE(LitPixels(surface.Frame()).empty());
}

// The circle as offsets from its centre, drawn in the middle of a black screen.
PixelSet CircleOffsets(int radius) {
  // A surface of its own keeps the result free of the caller's drawing. The radius must stay at
  // 239 or less: from row 240 a larger circle passes row 479, and the clipped pixels would be
  // missing from the offsets.
  Surface surface;
  surface.Reset();
  surface.Circle(320, 240, radius);
  return Shifted(LitPixels(surface.Frame()), -320, -240);
}

TEST(SurfaceCircleTest, RadiusZeroIsTheCentrePixel) {
  EXPECT_EQ(CircleOffsets(0), (PixelSet{{0, 0}}));
}

TEST(SurfaceCircleTest, SmallCirclesAreTheseRings) {
  // Rows from the top of the circle; '#' is drawn.
  const std::vector<std::vector<const char*>> rings = {
      {".#.",  //
       "#.#",  //
       ".#."},
      {".###.",  //
       "#...#",  //
       "#...#",  //
       "#...#",  //
       ".###."},
      {"..###..",  //
       ".#...#.",  //
       "#.....#",  //
       "#.....#",  //
       "#.....#",  //
       ".#...#.",  //
       "..###.."},
  };
  // Entry i holds the ring of radius i + 1 in a square of 2 * radius + 1 cells. Subtracting the
  // radius turns a cell into an offset from the centre: for radius 1, row 0, column 1 is (0, -1).
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const int radius = static_cast<int>(i) + 1;
    SCOPED_TRACE(radius);
    PixelSet expected;
    for (int row = 0; row < 2 * radius + 1; ++row) {
      for (int column = 0; column < 2 * radius + 1; ++column) {
        if (rings[i][static_cast<std::size_t>(row)][column] == '#')
          expected.insert({column - radius, row - radius});
      }
    }
    EXPECT_EQ(CircleOffsets(radius), expected);
  }
}

// Whether the pixels form one piece, neighbours counted in eight directions.
bool Connected(const PixelSet& pixels) {
  // An empty set counts as one piece, so a caller that needs pixels has to check for them first,
  // as the ring test does.
  if (pixels.empty()) return true;
  PixelSet seen{*pixels.begin()};
  std::vector<screen_pixels::Pixel> open{*pixels.begin()};
  while (!open.empty()) {
    auto [x, y] = open.back();
    open.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const screen_pixels::Pixel next{x + dx, y + dy};
        // The insert succeeds only the first time a pixel is met, so each is queued once and the
        // search ends, though neighbours keep finding each other.
        if (pixels.count(next) != 0 && seen.insert(next).second) open.push_back(next);
      }
    }
  }
  // Only members of the set are ever added to seen, so equal sizes mean that the search from one
  // pixel reached them all.
  return seen.size() == pixels.size();
}

TEST(SurfaceCircleTest, CirclesAreSymmetricClosedRingsAtTheirRadius) {
  for (int radius : {1, 2, 3, 4, 5, 8, 13, 50, 200}) {
    SCOPED_TRACE(radius);
    const PixelSet ring = CircleOffsets(radius);
    ASSERT_FALSE(ring.empty());
    // The quarter turn and the mirrors together tie all eight octants to one another. The distance
    // rule allows half a pixel of rounding: in the ring of radius 2, (1, 2) is 2.236 from the
    // centre, off by 0.236.
    for (auto [x, y] : ring) {
      EXPECT_EQ(ring.count({-y, x}), 1u) << "quarter turn of " << x << "," << y;
      EXPECT_EQ(ring.count({-x, y}), 1u) << "mirror of " << x << "," << y;
      EXPECT_EQ(ring.count({y, x}), 1u) << "diagonal mirror of " << x << "," << y;
      const double distance = std::hypot(x, y);
      EXPECT_LE(std::abs(distance - radius), 0.5) << x << "," << y;
    }
    EXPECT_TRUE(Connected(ring));
    // The ring must reach its full width with no column left out. With the quarter-turn symmetry
    // checked above, the same holds for the rows.
    for (int column = -radius; column <= radius; ++column) {
      const bool hasColumn = std::any_of(ring.begin(), ring.end(), [&](auto p) { return p.first == column; });
      EXPECT_TRUE(hasColumn) << "gap at column " << column;
    }
  }
}

// Version goes up with each pixel written, while LitPixels counts a place once, so the two agree
// only if no pixel is drawn twice. Mirroring one octant tends to repeat points on the axes and
// diagonals: the eight images of (0, 1) are just four pixels.
TEST(SurfaceCircleTest, EveryPixelOfACircleIsDrawnOnce) {
  for (int radius : {0, 1, 2, 3, 4, 5, 17, 100}) {
    SCOPED_TRACE(radius);
    Surface surface;
    surface.Reset();
    const std::uint64_t before = surface.Frame().Version();
    surface.Circle(320, 240, radius);
    EXPECT_EQ(surface.Frame().Version() - before, LitPixels(surface.Frame()).size());
  }
}

TEST(SurfaceCircleTest, CirclesAtTheEdgesLoseOnlyTheirOffScreenPixels) {
  struct EdgeCase {
    int x, y, radius;
  };
  const EdgeCase cases[] = {
      {635, 240, 5},  // the victory grid's last visible column reaches column 640
      {639, 100, 5}, {642, 100, 5}, {0, 240, 4}, {-3, 240, 4}, {320, 0, 3}, {320, 478, 5}, {639, 479, 20},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " r" << c.radius);
    Surface surface;
    surface.Reset();
    surface.Circle(c.x, c.y, c.radius);
    // The expected picture is the whole circle from the middle of the screen, moved to this centre
    // and cut at the edges, so clipping must not alter the shape of what remains.
    const PixelSet expected = OnScreen(Shifted(CircleOffsets(c.radius), c.x, c.y));
    EXPECT_EQ(LitPixels(surface.Frame()), expected);
    // Each lost pixel must be counted as dropped, not skipped silently. The surface is new, so the
    // count can be compared without a starting value.
    EXPECT_EQ(surface.Frame().ClippedWrites(), CircleOffsets(c.radius).size() - expected.size());
  }
}

TEST(SurfaceCircleTest, CirclesFarOffTheScreenDrawNothing) {
  struct FarCase {
    int x, y, radius;
  };
  // The first circle misses by a single column: 645 - 5 = 640. The last one surrounds the screen
  // without crossing it: the farthest screen corner is about 47100 from its centre, well inside
  // the radius of 65535.
  const FarCase cases[] = {{645, 471, 5}, {695, 471, 5},        {-6, 100, 5},           {320, -6, 5},
                           {320, 486, 5}, {32767, 32767, 1000}, {-32768, -32768, 65535}};
  for (const FarCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " r" << c.radius);
    Surface surface;
    surface.Reset();
    surface.Circle(c.x, c.y, c.radius);
    EXPECT_TRUE(LitPixels(surface.Frame()).empty());
  }
}

TEST(SurfaceCircleTest, ABigCircleAboutAFarCentreShowsItsVisibleArc) {
  Surface surface;
  surface.Reset();
  // The rightmost point is -1000 + 1010 = 10, on row 240. The arc curves back past column 0 about
  // 141 rows above and below that, so most of the circle is off the screen while this piece must
  // still be drawn.
  surface.Circle(-1000, 240, 1010);
  const PixelSet arc = LitPixels(surface.Frame());
  ASSERT_FALSE(arc.empty());
  const auto bounds = BoundsOf(arc);
  EXPECT_LE(bounds.right, 10);
  EXPECT_EQ(surface.Frame().At(10, 240), 15);
}

TEST(SurfaceFrameBufferTest, FillRowIsClippedAndCountsWhatIsDropped) {
  struct RowCase {
    const char* name;
    int y, x1, x2;
    int left, right;  // what is drawn on row y; right < left for nothing
    std::uint64_t dropped;
  };
  // Both ends belong to the row and may come in either order. From 637 to 650 is 14 pixels, of
  // which 3 are drawn and 11 dropped; on row 480 or -1 all 10 are dropped.
  const RowCase cases[] = {
      {"inside", 10, 5, 9, 5, 9, 0},          {"reversed", 10, 9, 5, 5, 9, 0},
      {"left edge", 10, -5, 2, 0, 2, 5},      {"right edge", 10, 637, 650, 637, 639, 11},
      {"both edges", 10, -1, 640, 0, 639, 2}, {"off to the left", 10, -9, -1, 0, -1, 9},
      {"row 480", 480, 0, 9, 0, -1, 10},      {"row -1", -1, 0, 9, 0, -1, 10},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new buffer for each case starts black with no dropped writes, so the totals below belong
    // to this one call.
    FrameBuffer screen;
    // The colour is masked here too: 0x17 is stored as 7, which the check by colour relies on.
    screen.FillRow(c.y, c.x1, c.x2, 0x17);
    PixelSet expected;
    for (int x = c.left; x <= c.right; ++x)
      expected.insert({x, c.y});
    EXPECT_EQ(LitPixels(screen), expected);
    EXPECT_EQ(PixelsOfColour(screen, 7), expected);
    EXPECT_EQ(screen.ClippedWrites(), c.dropped);
  }
}

// Code that repaints by comparing versions would miss a filled row if Version stood still. The
// test asks only that it grows, not by how much.
TEST(SurfaceFrameBufferTest, FillRowCountsAsAChange) {
  FrameBuffer screen;
  const std::uint64_t before = screen.Version();
  screen.FillRow(0, 0, 639, 1);
  EXPECT_GT(screen.Version(), before);
}

}  // namespace
