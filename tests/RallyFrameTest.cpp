// One frame of a rally, run on the virtual console: walls, paddle hits and the speed they
// give the ball, misses and point marks, the winner, the pause and the ball's step.
#include <gtest/gtest.h>

#include <cstdint>

#include "MatchPictures.h"
#include "match/ComputerMatch.h"
#include "match/Paddle.h"
#include "match/RallyFrame.h"
#include "match/TwoPlayerMatch.h"

namespace {

using namespace match_pictures;

using RallyFrame = MatchTest;

// One frame from a given row and step, with the step and row expected after it.
struct WallCase {
  std::int16_t ballY;
  std::int16_t stepY;
  std::int16_t stepYAfter;
  std::int16_t ballYAfter;
};

// A positive step moves the ball up, because the frame subtracts it from the row. The turn comes
// before the move: from row 60 a step of 5 becomes -5 and the ball goes to 65. From row 65 it
// still reaches 60, and turns in the next frame.
TEST_F(RallyFrame, TurnsTheBallAtRowsSixtyAndTwoHundredSeventy) {
  constexpr WallCase cases[] = {
      {60, 5, -5, 65}, {65, 5, 5, 60}, {270, -5, 5, 265}, {265, -5, -5, 270}, {160, 5, 5, 155},
  };
  for (const WallCase& c : cases) {
    SetUpRally();
    Match.BallY = c.ballY;
    Match.BallStepY = c.stepY;
    RunRallyFrame(TwoPlayerRules);
    EXPECT_EQ(Match.BallStepY, c.stepYAfter) << "from row " << c.ballY;
    EXPECT_EQ(Match.BallY, c.ballYAfter) << "from row " << c.ballY;
  }
}

TEST_F(RallyFrame, PausesThenErasesStepsAndRedrawsTheBall) {
  SetUpRally();
  DrawBall(LightBlue);
  RunRallyFrame(TwoPlayerRules);
  // The clock moves by the frame's pause alone, which SetUpRally leaves at 50 ms.
  EXPECT_EQ(Now(), 50u);
  EXPECT_EQ(Match.BallX, 325);
  EXPECT_EQ(Match.BallY, 155);
  // The expected picture holds just the ball at its new place, so any pixel left over from the old
  // ball at 320, 160 fails the comparison.
  auto expected = FreshSurface();
  Circles(*expected, 325, 155, 5, LightBlue);
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen));
  EXPECT_EQ(GameSurface().Color(), LightBlue);
}

// A ball heading for one side's paddle, and whether that paddle strikes it.
struct ReachCase {
  bool right;
  std::int16_t ballX;
  std::int16_t ballY;
  bool struck;
};

// The paddles stand at rows 130 to 180; the ball is struck by column and row alone.
TEST_F(RallyFrame, StrikesTheBallWithinFiveRowsOfThePaddle) {
  // The reach is 130 - 5 = 125 to 180 + 5 = 185, both included; 120 and 190 miss. The column must
  // match exactly, 560 on the right and 80 on the left, so a ball 5 columns to either side flies
  // on.
  constexpr ReachCase cases[] = {
      {true, 560, 125, true},  {true, 560, 185, true},  {true, 560, 155, true},  {true, 560, 120, false},
      {true, 560, 190, false}, {true, 555, 155, false}, {true, 565, 155, false}, {false, 80, 125, true},
      {false, 80, 185, true},  {false, 80, 155, true},  {false, 80, 120, false}, {false, 80, 190, false},
      {false, 85, 155, false}, {false, 75, 155, false},
  };
  for (const ReachCase& c : cases) {
    SetUpRally();
    // Starting from 3 rather than 0 tells a counted hit (4) from a miss (3) and from a count that
    // was reset.
    Match.HitCount = 3;
    Match.BallX = c.ballX;
    Match.BallY = c.ballY;
    Match.BallStepX = c.right ? 5 : -5;
    Match.LeftTurn = c.right ? 0 : 1;
    RunRallyFrame(TwoPlayerRules);
    // The ball ends up going left when the right paddle strikes it or the left one misses it, and
    // going right otherwise. For the right side at row 120 the step stays 5 and the ball moves on
    // to 565.
    const std::int16_t stepX = c.right == c.struck ? -5 : 5;
    EXPECT_EQ(Match.BallStepX, stepX) << c.ballX << ", " << c.ballY;
    EXPECT_EQ(Match.BallX, c.ballX + stepX) << c.ballX << ", " << c.ballY;
    EXPECT_EQ(Match.LeftTurn, c.right == c.struck ? 1 : 0) << c.ballX << ", " << c.ballY;
    EXPECT_EQ(Match.HitCount, c.struck ? 4 : 3) << c.ballX << ", " << c.ballY;
    // Even a miss leaves the rally running here, since the point is not scored until the ball has
    // gone further, to column 570 or 70.
    EXPECT_EQ(Match.RallyState, RallyRunning) << c.ballX << ", " << c.ballY;
  }
}

TEST_F(RallyFrame, TakesThePaddleMarksAtColumnsFiveHundredFiftyAndNinety) {
  SetUpRally();
  Match.LeftPaddle = {66, 200, 73, 250};
  Match.RightPaddle = {567, 70, 574, 120};
  // The frame looks at the column before it moves the ball. Starting at 545 the ball ends the
  // frame at 550, yet no mark is taken, because the next pass puts it at 555.
  for (std::int16_t x : {545, 555, 85, 95}) {
    Match.BallX = x;
    RunRallyFrame(TwoPlayerRules);
  }
  EXPECT_EQ(Match.RightPaddleMark.Top, 0);
  EXPECT_EQ(Match.LeftPaddleMark.Top, 0);
  Match.BallX = 550;
  RunRallyFrame(TwoPlayerRules);
  EXPECT_EQ(Match.RightPaddleMark.Top, 70);
  EXPECT_EQ(Match.RightPaddleMark.Bottom, 120);
  EXPECT_EQ(Match.LeftPaddleMark.Top, 0);
  // The ball is still stepping to the right here, so the left mark depends on the column and not
  // on the direction.
  Match.BallX = 90;
  RunRallyFrame(TwoPlayerRules);
  EXPECT_EQ(Match.LeftPaddleMark.Top, 200);
  EXPECT_EQ(Match.LeftPaddleMark.Bottom, 250);
}

struct SpeedCase {
  std::int16_t delay;
  bool moved;
  std::int16_t delayAfter;
};

// A moved paddle takes 10 ms off when the pause is above 30, so 35 becomes 25 but 30 stays. A
// still one adds 10 ms when it is below 200, so 195 becomes 205 but 200 stays. These adjustments
// can thus overshoot their thresholds by 5 ms.
TEST_F(RallyFrame, MovingPaddleSpeedsTheBallUpAndStillPaddleSlowsItDown) {
  constexpr SpeedCase cases[] = {
      {30, true, 30}, {35, true, 25}, {50, true, 40}, {200, false, 200}, {195, false, 205}, {50, false, 60},
  };
  for (const SpeedCase& c : cases) {
    SetUpRally();
    Match.FrameDelay = c.delay;
    const PaddleBar& paddle = Match.RightPaddle;
    // The paddle stands at 130 to 180, so the first mark differs in both rows and the second
    // matches in both.
    const PaddleMark mark = c.moved ? PaddleMark{125, 175} : PaddleMark{paddle.Y1, paddle.Y2};
    AdjustFrameDelay(paddle, mark);
    EXPECT_EQ(Match.FrameDelay, c.delayAfter) << c.delay << (c.moved ? " moving" : " still");
  }
}

// Both tests run in turn: a mark that matches in one row only counts as moved and as still.
TEST_F(RallyFrame, HalfMatchingMarkCountsBothWays) {
  SetUpRally();
  AdjustFrameDelay(Match.LeftPaddle, PaddleMark{130, 175});
  // The differing bottom row takes off 10 and the matching top row adds 10, which leaves 50. From
  // 30 the first adjustment no longer applies, so the second alone gives 40.
  EXPECT_EQ(Match.FrameDelay, 50);
  Match.FrameDelay = 30;
  AdjustFrameDelay(Match.LeftPaddle, PaddleMark{130, 175});
  EXPECT_EQ(Match.FrameDelay, 40);
}

// The mark is taken at 550 (90), the hit comes two frames later at 560 (80); a paddle moved
// in between makes the frame of the hit and every one after it shorter.
TEST_F(RallyFrame, PaddleMovedBetweenMarkAndHitShortensThePause) {
  for (const bool right : {true, false}) {
    for (const bool moved : {true, false}) {
      // Sets the clock back to zero, so that the times below can be compared as absolute values in
      // each pass.
      Start();
      SetUpRally();
      Match.BallX = right ? 550 : 90;
      Match.BallStepX = right ? 5 : -5;
      Match.LeftTurn = right ? 0 : 1;
      RunRallyFrame(TwoPlayerRules);
      // The right paddle moves down and the left one up, so movement in both directions is seen to
      // count.
      if (moved && right) MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
      if (moved && !right) MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
      RunRallyFrame(TwoPlayerRules);
      RunRallyFrame(TwoPlayerRules);
      const std::int16_t delay = moved ? 40 : 60;
      EXPECT_EQ(Match.FrameDelay, delay) << right << moved;
      // Two frames at 50 ms make 100, and the third already pauses for the adjusted time: 140 ms
      // in all when the paddle moved, 160 when it stood still. The adjustment must therefore come
      // before the pause.
      EXPECT_EQ(Now(), 100u + static_cast<std::uint64_t>(delay)) << right << moved;
      EXPECT_EQ(Match.HitCount, 1) << right << moved;
      EXPECT_EQ(Match.LeftTurn, right ? 1 : 0);
    }
  }
}

struct SpeedUpCase {
  std::int16_t hitCount;
  std::int16_t delay;
  std::int16_t hitCountAfter;
  std::int16_t delayAfter;
};

// Every tenth hit takes 5 ms off the pause, but never below 5 ms.
TEST_F(RallyFrame, TenthHitSpeedsTheBallUpDownToFiveMilliseconds) {
  constexpr SpeedUpCase cases[] = {
      {10, 50, 0, 45}, {10, 15, 0, 10}, {10, 10, 0, 5}, {10, 5, 0, 5}, {9, 50, 9, 50}, {9, 5, 9, 5},
  };
  for (const SpeedUpCase& c : cases) {
    Start();
    SetUpRally();
    Match.HitCount = c.hitCount;
    Match.FrameDelay = c.delay;
    RunRallyFrame(TwoPlayerRules);
    EXPECT_EQ(Match.HitCount, c.hitCountAfter) << c.hitCount << ", " << c.delay;
    EXPECT_EQ(Match.FrameDelay, c.delayAfter) << c.hitCount << ", " << c.delay;
    EXPECT_EQ(Now(), static_cast<std::uint64_t>(c.delayAfter)) << c.hitCount << ", " << c.delay;
  }
}

// The tenth hit itself: the still paddle slows the ball first, the speed-up follows.
TEST_F(RallyFrame, TenthHitAdaptsTheSpeedBeforeTheSpeedUp) {
  SetUpRally();
  Match.HitCount = 9;
  Match.BallX = 560;
  Match.RightPaddleMark = {130, 180};
  RunRallyFrame(TwoPlayerRules);
  EXPECT_EQ(Match.HitCount, 0);
  EXPECT_EQ(Match.FrameDelay, 55);
  EXPECT_EQ(Now(), 55u);
}

// Moving hits only, a hundred of them in one rally: every frame still pauses.
TEST_F(RallyFrame, LongFastRallyKeepsPausingEveryFrame) {
  SetUpRally();
  for (int hit = 1; hit <= 100; ++hit) {
    Match.BallX = 560;
    Match.BallY = 160;
    Match.BallStepX = 5;
    // No paddle stands at these rows, so the hit counts as moved. The ball is put back at the
    // striking column in each pass to make each frame a hit.
    Match.RightPaddleMark = {0, 0};
    const std::uint64_t before = Now();
    RunRallyFrame(TwoPlayerRules);
    ASSERT_GE(Match.FrameDelay, 5) << "hit " << hit;
    ASSERT_EQ(Now() - before, static_cast<std::uint64_t>(Match.FrameDelay)) << "hit " << hit;
  }
  // The first two hits bring the pause from 50 to 30, where moving hits stop shortening it. Each
  // tenth hit then takes off 5, so it reaches 5 at the fiftieth hit and must hold there for the
  // other fifty.
  EXPECT_EQ(Match.FrameDelay, 5);
}

struct MissCase {
  bool right;
  std::int16_t ballX;  // where the missed ball is one frame before the point
  std::int16_t markX;
  std::uint8_t markColour;
  // Two frames of 5 columns on from ballX, as the scoring frame still moves the ball.
  std::int16_t lastBallX;
};

TEST_F(RallyFrame, MissedBallScoresForTheOtherSideAndStopsBeyondTheEdge) {
  constexpr MissCase cases[] = {{true, 565, 57, White, 575}, {false, 75, 583, Red, 65}};
  for (const MissCase& c : cases) {
    Start();
    SetUpRally();
    Match.BallX = c.ballX;
    // Row 100 is outside both paddles' reach, and two steps up bring the ball to row 90.
    Match.BallY = 100;
    Match.BallStepX = c.right ? 5 : -5;
    RunRallyFrame(TwoPlayerRules);
    EXPECT_EQ(Match.RallyState, RallyRunning);
    EXPECT_EQ(Match.LeftScore + Match.RightScore, 0);
    // This frame starts with the ball at 570 or 70, and that is where the point is given.
    RunRallyFrame(TwoPlayerRules);
    EXPECT_EQ(Match.RallyState, PointScored);
    EXPECT_EQ(Match.LeftScore, c.right ? 1 : 0);
    EXPECT_EQ(Match.RightScore, c.right ? 0 : 1);
    EXPECT_EQ(Match.MarkX, c.markX);
    EXPECT_EQ(Match.MarkY, 330);
    EXPECT_EQ(Match.BallX, c.lastBallX);
    EXPECT_EQ(Now(), 100u);
    auto expected = FreshSurface();
    Circles(*expected, c.markX, 330, 7, c.markColour);
    Circles(*expected, c.lastBallX, 90, 5, LightBlue);
    EXPECT_TRUE(SameRegion(GameSurface(), *expected, WholeScreen)) << (c.right ? "right" : "left");
  }
}

// Five points on each side: the marks gather at their places and stay.
TEST_F(RallyFrame, PointMarksGatherAtTheirPlaces) {
  // Marks stand 17 columns apart and grow towards the middle: 57, 74 and so on from the left, 583,
  // 566 and so on from the right.
  constexpr std::int16_t leftPlaces[] = {57, 74, 91, 108, 125};
  constexpr std::int16_t rightPlaces[] = {583, 566, 549, 532, 515};
  auto expected = FreshSurface();
  for (int point = 0; point < 5; ++point) {
    for (const bool right : {true, false}) {
      // Sets up the ball anew but keeps the scores and the picture, which lets the marks add up
      // over the ten points.
      SetUpRally();
      Match.BallX = right ? 570 : 70;
      Match.BallY = 200;
      RunRallyFrame(TwoPlayerRules);
      const std::int16_t place = right ? leftPlaces[point] : rightPlaces[point];
      EXPECT_EQ(Match.MarkX, place);
      Circles(*expected, place, 330, 7, right ? White : Red);
    }
  }
  EXPECT_EQ(Match.LeftScore, 5);
  EXPECT_EQ(Match.RightScore, 5);
  // The compared rows hold the marks but not the balls, which stay near row 200 and are not drawn
  // into the expected picture.
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, Region{0, 310, 639, 350}));
}

struct WinnerCase {
  const MatchRules* rules;
  bool leftScores;
  std::uint8_t scoreBefore;
  std::uint8_t winner;
};

// A fifth point on the left gives winner 1 in a two-player match and 3 against the computer; on
// the right it gives 2 under both rules. A fourth point leaves 0.
TEST_F(RallyFrame, FifthPointSetsTheWinnerInTheFrameThatScoresIt) {
  constexpr WinnerCase cases[] = {
      {&TwoPlayerRules, true, 4, 1}, {&ComputerRules, true, 4, 3},  {&TwoPlayerRules, false, 4, 2},
      {&ComputerRules, false, 4, 2}, {&TwoPlayerRules, true, 3, 0}, {&ComputerRules, false, 3, 0},
  };
  for (const WinnerCase& c : cases) {
    SetUpRally();
    // Cleared for each case, so that a winner left by the case before cannot pass for this one's.
    Match.Winner = NoWinner;
    Match.LeftScore = c.leftScores ? c.scoreBefore : 0;
    Match.RightScore = c.leftScores ? 0 : c.scoreBefore;
    Match.BallX = c.leftScores ? 570 : 70;
    RunRallyFrame(*c.rules);
    EXPECT_EQ(Match.Winner, c.winner) << (c.rules == &ComputerRules ? "computer " : "two players ")
                                      << (c.leftScores ? "left " : "right ") << int{c.scoreBefore};
  }
}

// The point does not cut the frame short: the speed-up, the pause and the step follow.
TEST_F(RallyFrame, FrameThatScoresRunsToItsEnd) {
  SetUpRally();
  // A count already at 10 makes the speed-up due in the very frame that scores: 50 - 5 = 45 ms.
  Match.HitCount = 10;
  Match.BallX = 570;
  RunRallyFrame(TwoPlayerRules);
  EXPECT_EQ(Match.RallyState, PointScored);
  EXPECT_EQ(Match.HitCount, 0);
  EXPECT_EQ(Match.FrameDelay, 45);
  EXPECT_EQ(Now(), 45u);
  EXPECT_EQ(Match.BallX, 575);
  EXPECT_EQ(Match.BallY, 155);
  // The right edge of the redrawn ball, 575 + 5.
  EXPECT_EQ(Pixel(580, 155), LightBlue);
}

// A missed ball passes over the paddle's columns: its black erase circles cut the bar.
TEST_F(RallyFrame, EraseCirclesCutIntoThePaddleTheBallPasses) {
  SetUpRally();
  // The paddle is painted by hand because SetUpRally sets its position without drawing it.
  platform::SetFillStyle(platform::SolidFill, Magenta);
  platform::Bar(567, 130, 574, 180);
  Match.BallX = 565;
  Match.BallY = 150;
  DrawBall(LightBlue);
  RunRallyFrame(TwoPlayerRules);
  RunRallyFrame(TwoPlayerRules);
  // The expected picture repeats the drawing in the game's order, since a black circle removes
  // whatever lies under it. The ball goes from 565, 150 over 570, 145 to 575, 140. The second
  // frame also scores, but its mark at row 330 is outside the compared region.
  auto expected = FreshSurface();
  FilledBar(*expected, Region{567, 130, 574, 180}, Magenta);
  Circles(*expected, 565, 150, 5, LightBlue);
  Circles(*expected, 565, 150, 5, Black);
  Circles(*expected, 570, 145, 5, LightBlue);
  Circles(*expected, 570, 145, 5, Black);
  Circles(*expected, 575, 140, 5, LightBlue);
  EXPECT_TRUE(SameRegion(GameSurface(), *expected, Region{550, 120, 600, 190}));
  // The ball erased at 570, 145 reaches column 570 - 3 = 567, the bar's left edge. Row 175 below
  // lies beyond all the circles and keeps its colour.
  EXPECT_EQ(Pixel(567, 145), Black);  // on the erased ball's radius-3 circle, inside the bar
  EXPECT_EQ(Pixel(572, 175), Magenta);
}

}  // namespace
