// The picture as 32-bit pixels, as the hosts paint it into a window's surface or a canvas:
// the palette in a given channel order, changed spans and the whole picture at whole
// factors and below the picture's size, and which part of a row changed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include "PixelOutput.h"
#include "platform/ChangedSpan.h"
#include "platform/FrameBuffer.h"
#include "platform/Palette.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/PictureLayout.h"

namespace {

using platform::ChangedSpan;
using platform::ColumnSpan;
using platform::FrameBuffer;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::host::MakePixelPalette;
using platform::host::PictureRect;
using platform::host::PixelBuffer;
using platform::host::PixelPalette;

using pixel_output::Untouched;
using Output = pixel_output::PixelOutput;

// The 16 colours as 0x00RRGGBB.
constexpr std::array<std::uint32_t, 16> Xrgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Xrgb is written out by hand, so the palette is checked against independent values; index 6,
// brown, must come out as 0xAA5500.
TEST(FrameToRgb, TheDesktopOrderIsZeroRedGreenBlue) {
  const PixelPalette palette = MakePixelPalette(platform::host::XrgbOrder);
  for (std::size_t i = 0; i < Xrgb.size(); ++i)
    EXPECT_EQ(palette[i], Xrgb[i]) << i;
}

TEST(FrameToRgb, TheCanvasOrderIsRedGreenBlueOpaqueBytesInMemory) {
  const PixelPalette palette = MakePixelPalette(platform::host::RgbaByteOrder);
  for (std::size_t i = 0; i < Xrgb.size(); ++i) {
    // The pixel is copied out byte by byte because the canvas order is a rule about memory, not
    // about the integer's value. Comparing bytes keeps the expectation the same whichever end of
    // the integer the machine stores first.
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &palette[i], bytes.size());
    EXPECT_EQ(bytes[0], Xrgb[i] >> 16) << i;
    EXPECT_EQ(bytes[1], (Xrgb[i] >> 8) & 0xFF) << i;
    EXPECT_EQ(bytes[2], Xrgb[i] & 0xFF) << i;
    EXPECT_EQ(bytes[3], 0xFF) << i;
  }
}

TEST(FrameToRgb, AnyChannelOrder) {
  // The shifts for red, green and blue come first, then bits set in each pixel. Light blue,
  // 0x5555FF, so puts 55 at bit 0, 55 at bit 8 and FF at bit 16, and with the top bit gives
  // 0x80FF5555.
  const PixelPalette palette = MakePixelPalette({0, 8, 16, 0x80000000u});
  EXPECT_EQ(palette[platform::Brown], 0x800055AAu);  // red AA, green 55, blue 00
  EXPECT_EQ(palette[platform::LightBlue], 0x80FF5555u);
}

// A picture in which every pixel's colour depends on its place, so that a pixel copied from
// the wrong place shows.
FrameBuffer Pattern() {
  FrameBuffer screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    // A step right changes the colour number by 7 or 8 and a step down by 3, modulo 16. The x / 16
    // term keeps columns 16 apart from matching: in row 0, column 0 is 0 and column 16 is 113 % 16
    // = 1. Rows 16 apart do look alike.
    for (int x = 0; x < ScreenWidth; ++x)
      screen.Plot(x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + x / 16) % 16));
  }
  return screen;
}

// The row and columns count game pixels, and both left and right belong to the span.
struct SpanCase {
  int factor;
  int row;
  int left;
  int right;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as SpanCase.
void PrintTo(const SpanCase& c, std::ostream* out) {
  *out << "factor " << c.factor << ", row " << c.row << ", columns " << c.left << "-" << c.right;
}

class PaintingSpans : public testing::TestWithParam<SpanCase> {};

TEST_P(PaintingSpans, PaintsTheSpanAsSquaresAndNothingElse) {
  const SpanCase& c = GetParam();
  const FrameBuffer screen = Pattern();
  const PixelPalette palette = MakePixelPalette(platform::host::XrgbOrder);
  // The extra 30 by 20 pixels leave a border to check, yet are too few for the next whole factor,
  // so the fitted picture must have the case's own factor.
  const int width = ScreenWidth * c.factor + 30;
  const int height = ScreenHeight * c.factor + 20;
  Output output(width, height, 7);
  const PictureRect place = platform::host::FitPicture(width, height, platform::host::Scaling::WholeFactor);
  ASSERT_EQ(place.width, ScreenWidth * c.factor);
  platform::host::PaintSpan(palette, screen, c.row, c.left, c.right, output.Target(), place);
  for (int y = 0; y < height; ++y) {
    // Running to the stride rather than the width also checks whatever a row holds past its
    // visible pixels.
    for (int x = 0; x < output.stride; ++x) {
      // Division truncates towards zero, so an output pixel just left of the picture can also give
      // column 0. That is why inside is worked out from output coordinates, and the column and row
      // are used only when it holds.
      const int column = (x - place.x) / c.factor;
      const int row = (y - place.y) / c.factor;
      // For factor 2, row 100, columns 37-400, this is x from place.x + 74 up to but not including
      // place.x + 802, and two output rows from place.y + 200.
      const bool inside = x >= place.x + c.left * c.factor && x < place.x + (c.right + 1) * c.factor &&
                          y >= place.y + c.row * c.factor && y < place.y + (c.row + 1) * c.factor;
      const std::uint32_t expected = inside ? Xrgb[screen.At(column, row)] : Untouched;
      ASSERT_EQ(output.At(x, y), expected) << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Spans, PaintingSpans,
                         testing::Values(SpanCase{1, 0, 0, 639}, SpanCase{1, 479, 5, 5},
                                         SpanCase{2, 100, 37, 400}, SpanCase{3, 479, 600, 639},
                                         SpanCase{4, 0, 0, 0}));

TEST(FrameToRgb, TheWholePictureAtAWholeFactor) {
  const FrameBuffer screen = Pattern();
  const PixelPalette palette = MakePixelPalette(platform::host::XrgbOrder);
  // The height decides here: 1080 / 480 allows a factor of 2 where the width would allow 3, hence
  // the divisions by 2 below.
  Output output(1920, 1080, 0);
  const PictureRect place = platform::host::FitPicture(1920, 1080, platform::host::Scaling::WholeFactor);
  platform::host::PaintPicture(palette, screen, output.Target(), place);
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.width; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      const std::uint32_t expected =
          inside ? Xrgb[screen.At((x - place.x) / 2, (y - place.y) / 2)] : Untouched;
      ASSERT_EQ(output.At(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(FrameToRgb, ASmallerPlaceTakesEachPixelFromTheNearestGamePixel) {
  const FrameBuffer screen = Pattern();
  const PixelPalette palette = MakePixelPalette(platform::host::XrgbOrder);
  Output output(340, 250, 3);
  // Exactly half the game's size, so each output step is two game pixels: the last output column,
  // 329, takes game column 638.
  const PictureRect place{10, 5, 320, 240};
  platform::host::PaintPicture(palette, screen, output.Target(), place);
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.stride; ++x) {
      const bool inside = x >= 10 && x < 330 && y >= 5 && y < 245;
      const std::uint32_t expected = inside ? Xrgb[screen.At((x - 10) * 2, (y - 5) * 2)] : Untouched;
      ASSERT_EQ(output.At(x, y), expected) << x << ", " << y;
    }
  }
}

struct RowChange {
  std::vector<int> columns;  // where the new row differs
  // Both ends are inclusive; no value means that the rows are equal.
  std::optional<ColumnSpan> expected;
};

void PrintTo(const RowChange& c, std::ostream* out) {
  *out << c.columns.size() << " columns changed";
  for (const int column : c.columns)
    *out << " " << column;
}

class ChangedSpans : public testing::TestWithParam<RowChange> {};

TEST_P(ChangedSpans, SpansFromTheFirstToTheLastChange) {
  std::array<std::uint8_t, ScreenWidth> before{};
  before.fill(platform::Cyan);
  // Starting from a copy makes the listed columns the only differences.
  std::array<std::uint8_t, ScreenWidth> now = before;
  for (const int column : GetParam().columns)
    now[static_cast<std::size_t>(column)] = platform::LightRed;
  EXPECT_EQ(ChangedSpan(now.data(), before.data()), GetParam().expected);
}

// Columns 0 and 639 catch a search that stops one short at either end. The last case expects
// 200-350 although columns 202-349 are unchanged, since one span covers all changes.
INSTANTIATE_TEST_SUITE_P(Rows, ChangedSpans,
                         testing::Values(RowChange{{}, std::nullopt}, RowChange{{0}, ColumnSpan{0, 0}},
                                         RowChange{{639}, ColumnSpan{639, 639}},
                                         RowChange{{0, 639}, ColumnSpan{0, 639}},
                                         RowChange{{200, 201, 350}, ColumnSpan{200, 350}}));

}  // namespace
