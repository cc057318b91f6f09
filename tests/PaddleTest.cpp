// Paddle moves on the real frame buffer: the bar steps 5 rows, the strip it leaves turns
// black, and the stop byte tells when a stop is reached.
#include <gtest/gtest.h>

#include <cstdint>

#include "MatchPictures.h"
#include "match/Paddle.h"

namespace {

using namespace match_pictures;

using PaddleMove = MatchTest;

// Blue around the bar shows exactly which pixels a move paints.
void PaintBarOnBlue(platform::Surface& surface, const PaddleBar& bar) {
  FilledBar(surface, Region{50, 40, 90, 290}, Blue);
  FilledBar(surface, Region{bar.X1, bar.Y1, bar.X2, bar.Y2}, Magenta);
}

struct MoveCase {
  bool up;
  std::int16_t y1Before;
  std::int16_t y1After;
  Region blackStrip;  // what the bar leaves behind
};

TEST_F(PaddleMove, StepsFiveRowsAndBlacksOutTheRowsItLeaves) {
  constexpr MoveCase cases[] = {
      {true, 130, 125, {66, 176, 73, 180}},
      {false, 130, 135, {66, 130, 73, 134}},
  };
  for (const MoveCase& c : cases) {
    Start();
    Match.LeftPaddle = {66, c.y1Before, 73, static_cast<std::int16_t>(c.y1Before + 50)};
    Match.LeftPaddleStop = PaddleFree;
    PaintBarOnBlue(game->surface, Match.LeftPaddle);
    Match.RightPaddle = {567, 130, 574, 180};
    Match.RightPaddleStop = PaddleFree;
    if (c.up) {
      MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
    } else {
      MovePaddleDown(Match.LeftPaddle, Match.LeftPaddleStop);
    }
    EXPECT_EQ(Match.LeftPaddle.Y1, c.y1After);
    EXPECT_EQ(Match.LeftPaddle.Y2, c.y1After + 50);
    EXPECT_EQ(Match.LeftPaddle.X1, 66);
    EXPECT_EQ(Match.LeftPaddle.X2, 73);
    EXPECT_EQ(Match.LeftPaddleStop, PaddleFree);
    EXPECT_EQ(Match.RightPaddle.Y1, 130);
    EXPECT_EQ(GameSurface().CurrentFill(), (platform::FillSettings{platform::SolidFill, Magenta}));

    auto expected = FreshSurface();
    PaintBarOnBlue(*expected, PaddleBar{66, c.y1Before, 73, static_cast<std::int16_t>(c.y1Before + 50)});
    FilledBar(*expected, c.blackStrip, Black);
    FilledBar(*expected, Region{66, c.y1After, 73, c.y1After + 50}, Magenta);
    EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen)) << (c.up ? "up" : "down");
  }
}

struct StopCase {
  bool up;
  std::int16_t y1Before;
  std::uint8_t stopBefore;
  std::int16_t y1After;
  std::uint8_t stopAfter;
};

// The top stop is Y1 = 55, the bottom stop Y2 = 275: the court's first and last black rows.
TEST_F(PaddleMove, StopByteMarksTheTopAndBottomStops) {
  constexpr StopCase cases[] = {
      {true, 60, PaddleFree, 55, AtTopStop},       {true, 65, PaddleFree, 60, PaddleFree},
      {false, 220, PaddleFree, 225, AtBottomStop}, {false, 215, PaddleFree, 220, PaddleFree},
      {true, 225, AtBottomStop, 220, PaddleFree},  {false, 55, AtTopStop, 60, PaddleFree},
  };
  for (const StopCase& c : cases) {
    Match.RightPaddle = {567, c.y1Before, 574, static_cast<std::int16_t>(c.y1Before + 50)};
    Match.RightPaddleStop = c.stopBefore;
    if (c.up) {
      MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
    } else {
      MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
    }
    EXPECT_EQ(Match.RightPaddle.Y1, c.y1After) << (c.up ? "up from " : "down from ") << c.y1Before;
    EXPECT_EQ(Match.RightPaddleStop, c.stopAfter) << (c.up ? "up from " : "down from ") << c.y1Before;
  }
}

// From the rally's start place up to the top stop: fifteen moves, the bar ends on rows 55 to 105
// and the black field below it is clean.
TEST_F(PaddleMove, RunsUpToTheTopStopLeavingACleanField) {
  FilledBar(game->surface, Region{65, 55, 575, 275}, Black);
  Match.RightPaddle = {567, 130, 574, 180};
  FilledBar(game->surface, Region{567, 130, 574, 180}, Magenta);
  Match.RightPaddleStop = PaddleFree;
  int moves = 0;
  while (Match.RightPaddleStop != AtTopStop) {
    MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
    ++moves;
  }
  EXPECT_EQ(moves, 15);
  auto expected = FreshSurface();
  FilledBar(*expected, Region{567, 55, 574, 105}, Magenta);
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen));
}

}  // namespace
