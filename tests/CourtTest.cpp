// The court and the scoreboard labels on the real frame buffer: the band, its outlines, the
// black field, and the three texts, over whatever the screen held before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MatchPictures.h"
#include "match/Court.h"
#include "match/RallyFrame.h"

namespace {

using namespace match_pictures;

// Stands for the stars and anything else around the court that must stay.
constexpr std::uint8_t Backdrop = 7;

class Court : public MatchTest {
 protected:
  Court() {
    platform::SetFillStyle(platform::SolidFill, Backdrop);
    platform::Bar(0, 0, 639, 479);
  }
};

// The court and the labels under it, over the backdrop, with the labels in `style`.
std::unique_ptr<platform::Surface> CourtPicture(const std::string& leftName, const std::string& rightName,
                                                platform::TextStyle style) {
  auto surface = FreshSurface();
  FilledBar(*surface, WholeScreen, Backdrop);
  surface->SetTextStyle(style.font, style.direction, style.size);
  DrawExpectedCourt(*surface, leftName, rightName);
  return surface;
}

struct ColourRun {
  std::uint8_t colour;
  int length;
};

struct ScanLine {
  const char* side;
  int x;
  int y;
  int dx;  // the step inwards
  int dy;
};

// Each side, from outside in: backdrop, one white line, 23 pixels of blue, two white lines,
// the black field.
TEST_F(Court, BandIsTwentyThreePixelsWideWithSingleLineOutsideAndDoubleInside) {
  DrawCourt("Gracz 1", "Gracz 2");
  constexpr ScanLine lines[] = {{"left", 37, 160, 1, 0},
                                {"right", 603, 160, -1, 0},
                                {"top", 200, 27, 0, 1},
                                {"bottom", 200, 303, 0, -1}};
  const std::vector<ColourRun> runs = {{Backdrop, 2}, {White, 1}, {Blue, 23}, {White, 2}, {Black, 5}};
  for (const ScanLine& line : lines) {
    int x = line.x;
    int y = line.y;
    for (const ColourRun& run : runs) {
      for (int i = 0; i < run.length; ++i, x += line.dx, y += line.dy) {
        ASSERT_EQ(Pixel(x, y), run.colour) << line.side << " side at (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(GameSurface().Color(), White);
  EXPECT_EQ(GameSurface().BackgroundColor(), Black);
}

struct NamesCase {
  std::string leftName;
  std::string rightName;
  platform::TextStyle style;
};

// Everything else stays: nothing is painted outside the court but the three texts, in the
// text style in force, and an empty name draws nothing; names beyond the edge are clipped.
TEST_F(Court, PaintsTheCourtAndItsLabelsAndNothingElse) {
  const platform::TextStyle triplex{platform::TriplexFont, platform::HorizontalDirection, 1};
  const platform::TextStyle bitmap{platform::DefaultFont, platform::HorizontalDirection, 1};
  const NamesCase cases[] = {
      {"Gracz 1", "Gracz 2", triplex},
      {"Sztuczna inteligencja:)", "Gracz 2", triplex},
      {"", "Gracz 2", triplex},
      {"Gracz 1", "", triplex},
      {"Gracz 1", "Gracz 2 o bardzo dlugim imieniu", triplex},
      {"Gracz 1", "Gracz 2", bitmap},
  };
  for (const NamesCase& c : cases) {
    platform::SetFillStyle(platform::SolidFill, Backdrop);
    platform::Bar(0, 0, 639, 479);
    platform::SetTextStyle(c.style.font, c.style.direction, c.style.size);
    DrawCourt(c.leftName, c.rightName);
    EXPECT_TRUE(SameRegion(GameSurface(), *CourtPicture(c.leftName, c.rightName, c.style), WholeScreen))
        << "\"" << c.leftName << "\", \"" << c.rightName << "\"";
    EXPECT_EQ(GameSurface().Style(), c.style);
    if (c.leftName.empty()) {
      EXPECT_TRUE(AllOf(GameSurface(), Region{0, 340, 280, 479}, Backdrop));
    }
    if (c.rightName.empty()) {
      EXPECT_TRUE(AllOf(GameSurface(), Region{400, 340, 639, 479}, Backdrop));
    }
  }
}

// The next rally's court covers paddles and ball; the point marks under it and the labels
// stay exactly as they were.
TEST_F(Court, RepaintCleansTheFieldAndKeepsTheMarks) {
  DrawCourt("Gracz 1", "Gracz 2");
  platform::SetFillStyle(platform::SolidFill, Magenta);
  platform::Bar(66, 100, 73, 150);
  platform::Bar(567, 225, 574, 275);
  Match.BallX = 575;
  Match.BallY = 200;
  DrawBall(LightBlue);
  const std::int16_t marks[][2] = {{57, 15}, {74, 15}, {583, 4}};
  for (const auto& mark : marks) {
    Match.MarkX = mark[0];
    Match.MarkY = 330;
    DrawPointMark(static_cast<std::uint16_t>(mark[1]));
  }
  DrawCourt("Gracz 1", "Gracz 2");
  auto expected =
      CourtPicture("Gracz 1", "Gracz 2", {platform::TriplexFont, platform::HorizontalDirection, 1});
  for (const auto& mark : marks)
    Circles(*expected, mark[0], 330, 7, static_cast<std::uint8_t>(mark[1]));
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen));
}

}  // namespace
