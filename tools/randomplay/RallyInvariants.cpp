// The checks of a rally: at its set-up, at every frame's pause and after its point.
#include <cstdlib>

#include "InvariantChecker.h"
#include "ScreenChecks.h"
#include "match/BallSpeed.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "platform/Palette.h"
#include "shell/LevelMenu.h"

namespace randomplay {
namespace {

using namespace court;
using namespace ball_speed;

bool IsStep(std::int16_t step) {
  return step == BallStep || step == -BallStep;
}

int ScoreSum() {
  return Match.LeftScore + Match.RightScore;
}

}  // namespace

// The messages are literals, so that a check that holds costs no allocation.
void InvariantChecker::CheckPaddle(const PaddleBar& paddle, std::uint8_t stop, const PaddleBar& start,
                                   bool left) const {
  // The serve position supplies the columns, which must not change; the flag for the side only
  // picks the message.
  Check(paddle.X1 == start.X1 && paddle.X2 == start.X2,
        left ? "the left paddle left its columns" : "the right paddle left its columns");
  Check(paddle.Y1 >= PaddleTopStop && paddle.Y1 <= PaddleBottomStop - PaddleLength &&
            paddle.Y1 % PaddleStep == 0,
        left ? "the left paddle's Y1 is not one of 55, 60, ..., 225"
             : "the right paddle's Y1 is not one of 55, 60, ..., 225");
  Check(paddle.Y2 == paddle.Y1 + PaddleLength,
        left ? "the left paddle's Y2 is not Y1 + 50" : "the right paddle's Y2 is not Y1 + 50");
  // The stop byte follows from the rows alone: 55 to 105 is at the top stop, 225 to 275 at the
  // bottom stop, and 130 to 180 is free.
  const std::uint8_t expected = paddle.Y1 == PaddleTopStop      ? AtTopStop
                                : paddle.Y2 == PaddleBottomStop ? AtBottomStop
                                                                : PaddleFree;
  Check(stop == expected, left ? "the left paddle's stop byte does not match its place"
                               : "the right paddle's stop byte does not match its place");
}

void InvariantChecker::CheckPointMarks() const {
  const platform::FrameBuffer& screen = surface_.Frame();
  // Looks at all five places on both sides, so a mark too many fails just as a missing one does:
  // with LeftScore 2, marks 1 and 2 must show and 3 to 5 must not.
  for (int n = 1; n <= WinningScore; ++n) {
    const bool left = PointMarkShown(screen, LeftPointMarkX(n), platform::White);
    const bool right = PointMarkShown(screen, RightPointMarkX(n), platform::Red);
    Check(left == (n <= Match.LeftScore), "the left side's point marks do not match LeftScore");
    Check(right == (n <= Match.RightScore), "the right side's point marks do not match RightScore");
  }
}

void InvariantChecker::CheckRallyStart() {
  // Runs at the ReadKey that waits for the serve, for the first rally and for each one after a
  // point, before the key is taken. Counting the rally here therefore includes one that is never
  // served.
  ++counters_.rallies;
  Check(Match.RallyState == RallyRunning, "RallyState is not 0 at the serve");
  Check(Match.BallX == BallStartX && Match.BallY == BallStartY, "the ball does not start at (320, 160)");
  Check(IsStep(Match.BallStepX) && IsStep(Match.BallStepY), "the ball's steps are not 5 or -5 at the serve");
  Check(Match.LeftPaddle.Y1 == PaddleStartY1 && Match.RightPaddle.Y1 == PaddleStartY1,
        "the paddles do not start at row 130");
  CheckPaddle(Match.LeftPaddle, Match.LeftPaddleStop, LeftPaddleStart, true);
  CheckPaddle(Match.RightPaddle, Match.RightPaddleStop, RightPaddleStart, false);
  Check(Match.FrameDelay == ServeFrameDelay, "FrameDelay is not 50 at the serve");
  Check(Match.CourtTop == CourtTop && Match.CourtBottom == CourtBottom,
        "the court's rows are not 60 and 270");
  // Only the range is checked, because the count may carry over from the rally before; OnReadKey
  // demands 0 at the start of a match.
  Check(Match.HitCount >= 0 && Match.HitCount < HitsPerSpeedUp, "HitCount out of 0 to 9");
  if (match_ == MatchKind::Computer) {
    // In a computer match LeftTurn is 1 whichever way the ball is served.
    Check(Match.LeftTurn == 1, "LeftTurn is not 1 at a computer match's serve");
  } else {
    Check(Match.LeftTurn == (Match.BallStepX < 0 ? 1 : 0), "LeftTurn does not follow the serve's direction");
  }
  const platform::FrameBuffer& screen = surface_.Frame();
  Check(CourtShown(screen), "the court is not painted at the serve");
  Check(PaddleShown(screen, Match.LeftPaddle) && PaddleShown(screen, Match.RightPaddle),
        "the paddles are not drawn at the serve");
  CheckPointMarks();
  // The starting values for CheckFrame, which compares each frame with the one before and has none
  // before the first. They must be set anew at every serve, or the first frame would be held
  // against the last frame of the previous rally.
  scoreAtRallyStart_ = ScoreSum();
  firstFrameOfRally_ = true;
  previousStepX_ = Match.BallStepX;
  previousFrameDelay_ = Match.FrameDelay;
  previousHitCount_ = Match.HitCount;
  hitsThisRally_ = 0;
}

// Runs at each rally pause, before the clock moves, so it sees the state the game has just worked
// out for this frame. What changed since the last frame is judged by the previous values, which
// are renewed only after their checks have passed.
void InvariantChecker::CheckFrame() {
  ++counters_.frames;
  const std::int16_t delay = Match.FrameDelay;
  Check(delay >= ShortestFrameDelay && delay <= LongestFrameDelay, "FrameDelay out of 5 to 205");
  counters_.lowestFrameDelay = std::min<std::int64_t>(counters_.lowestFrameDelay, delay);
  counters_.highestFrameDelay = std::max<std::int64_t>(counters_.highestFrameDelay, delay);
  if (delay == ShortestFrameDelay) ++counters_.framesAtFloor;

  // A missed ball scores one step beyond its miss column and is seen there once more.
  Check(Match.BallX % BallStep == 0 && Match.BallX >= LeftMissBeyond - BallStep &&
            Match.BallX <= RightMissBeyond + BallStep,
        "BallX off its grid or out of 70 to 570");
  Check(Match.BallY % BallStep == 0 && Match.BallY >= CourtTop && Match.BallY <= CourtBottom,
        "BallY off its grid or out of 60 to 270");
  Check(IsStep(Match.BallStepX) && IsStep(Match.BallStepY), "the ball's steps are not 5 or -5");
  CheckPaddle(Match.LeftPaddle, Match.LeftPaddleStop, LeftPaddleStart, true);
  CheckPaddle(Match.RightPaddle, Match.RightPaddleStop, RightPaddleStart, false);
  Check(Match.CourtTop == CourtTop && Match.CourtBottom == CourtBottom,
        "the court's rows are not 60 and 270");

  Check(Match.LeftScore <= WinningScore && Match.RightScore <= WinningScore, "a score above 5");
  // The sum does not care which side scored: 3 at the serve and 4 now gives 1, and RallyState must
  // then be 1 in this same frame.
  const int scored = ScoreSum() - scoreAtRallyStart_;
  Check(scored == 0 || scored == 1, "a rally scored more than one point");
  Check(Match.RallyState == scored, "RallyState does not tell whether this frame scored");
  Check(Match.Winner <= ComputerWon, "Winner out of 0 to 3");
  // The winner must be set in the very frame of the fifth point, and be 0 in the frames before it.
  Check(Match.Winner == ExpectedWinner(), "Winner does not match the scores");
  if (match_ == MatchKind::Computer) {
    // Any of the three reaches will do here; StartMatch has already matched the reach to the level
    // chosen.
    Check(Match.ComputerReach == LevelReaches[0] || Match.ComputerReach == LevelReaches[1] ||
              Match.ComputerReach == LevelReaches[2],
          "ComputerReach is not 150, 170 or 230 in a computer match");
    // Looser than for two players: LeftTurn may stay 1 while the ball travels right, but must be 1
    // when it travels left.
    Check(Match.BallStepX > 0 || Match.LeftTurn == 1, "the ball travels to the computer with LeftTurn 0");
  } else {
    Check(Match.LeftTurn == (Match.BallStepX < 0 ? 1 : 0), "LeftTurn does not follow the ball's direction");
  }

  Check(Match.HitCount >= 0 && Match.HitCount < HitsPerSpeedUp, "HitCount out of 0 to 9 at the pause");
  // A changed horizontal step is how a paddle hit is recognised, and it allows HitCount and
  // FrameDelay to change; a bounce that turns only BallStepY does not.
  if (Match.BallStepX != previousStepX_) {
    Check(Match.BallX == RightHitColumn || Match.BallX == LeftHitColumn,
          "the ball turned away from the paddle columns");
    // The count wraps at ten: after 9 the next hit must give 0.
    Check(Match.HitCount == (previousHitCount_ + 1) % HitsPerSpeedUp, "HitCount did not count the hit");
    // The limit holds in both directions, since a hit may lengthen the pause as well as shorten
    // it.
    Check(std::abs(delay - previousFrameDelay_) <= AdaptStep + SpeedUpStep,
          "FrameDelay moved by more than one hit allows");
    ++hitsThisRally_;
  } else {
    Check(Match.HitCount == previousHitCount_, "HitCount changed without a hit");
    Check(delay == previousFrameDelay_, "FrameDelay changed without a hit");
  }
  previousStepX_ = Match.BallStepX;
  previousFrameDelay_ = delay;
  previousHitCount_ = Match.HitCount;

  const platform::FrameBuffer& screen = surface_.Frame();
  CheckPointMarks();
  // The ball is looked for only strictly between the hit columns, and not in the first frame of a
  // rally.
  if (!firstFrameOfRally_ && Match.BallX > LeftHitColumn && Match.BallX < RightHitColumn) {
    Check(BallShown(screen, Match.BallX, Match.BallY), "the ball is not drawn where BallX and BallY say");
  }
  // Unlike the ball's test, this one includes the hit columns themselves and the first frame.
  // Beyond them the paddles' pixels are not checked, though CheckPaddle still holds their rows to
  // the rules.
  if (Match.BallX >= LeftHitColumn && Match.BallX <= RightHitColumn) {
    Check(PaddleShown(screen, Match.LeftPaddle) && PaddleShown(screen, Match.RightPaddle),
          "a paddle is not drawn where its rows say");
  }
  firstFrameOfRally_ = false;
}

// Called at the ReadKey after a point, when the last frame has already counted its hits. A rally
// cut short by the end of the run never gets here, so it adds no point and cannot become the
// longest.
void InvariantChecker::CheckPointScored() {
  Check(ScoreSum() == scoreAtRallyStart_ + 1, "a rally ended without exactly one point");
  // Checked again because the screen is read here at the key wait, later than at the last frame's
  // pause.
  CheckPointMarks();
  ++counters_.points;
  counters_.longestRallyHits = std::max(counters_.longestRallyHits, hitsThisRally_);
}

}  // namespace randomplay
