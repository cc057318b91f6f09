#include "match/RallyFrame.h"

#include "platform/Crt.h"
#include "platform/Graph.h"

namespace {

constexpr std::int16_t RightHitColumn = 560;
constexpr std::int16_t LeftHitColumn = 80;
constexpr std::int16_t RightMarkColumn = 550;
constexpr std::int16_t LeftMarkColumn = 90;
constexpr std::int16_t RightMissBeyond = 565;
constexpr std::int16_t LeftMissBeyond = 75;
constexpr std::int16_t PointMarkRow = 330;
constexpr std::int16_t PointMarkSpacing = 17;
constexpr std::uint8_t PointsToWin = 5;

constexpr std::uint16_t BallColour = 9;
constexpr std::uint16_t EraseColour = 0;
constexpr std::uint16_t LeftMarkColour = 15;
constexpr std::uint16_t RightMarkColour = 4;

// A paddle reaches the ball 5 rows beyond either end of its bar: the ball's radius.
bool InReach(const PaddleBar& paddle) {
  return paddle.Y1 - 5 <= Match.BallY && Match.BallY <= paddle.Y2 + 5;
}

void StrikeBall(std::uint8_t leftTurn, const PaddleBar& paddle, const PaddleMark& mark) {
  Match.LeftTurn = leftTurn;
  Match.BallStepX = static_cast<std::int16_t>(-Match.BallStepX);
  Match.HitCount += 1;
  AdjustFrameDelay(paddle, mark);
}

// Every tenth hit of the match makes the ball a little faster. The pause is never taken
// below 5 ms: at 0 the ball would step as fast as the screen can be drawn, and a negative
// count would read as a pause of more than a minute.
void SpeedUpAfterTenHits() {
  constexpr std::int16_t step = 5;
  constexpr std::int16_t shortestDelay = 5;
  if (Match.HitCount != 10) return;
  if (Match.FrameDelay - step >= shortestDelay) Match.FrameDelay -= step;
  Match.HitCount = 0;
}

}  // namespace

void DrawBall(std::uint16_t colour) {
  for (std::uint16_t radius = 1; radius <= 5; ++radius) {
    platform::SetColor(colour);
    platform::Circle(Match.BallX, Match.BallY, radius);
  }
}

void DrawPointMark(std::uint16_t colour) {
  platform::SetColor(colour);
  for (std::uint16_t radius = 1; radius <= 7; ++radius)
    platform::Circle(Match.MarkX, Match.MarkY, radius);
  Match.RallyState = 1;
}

// The mark holds the paddle's rows from two frames before the hit: a paddle that has
// moved since speeds the ball up, a still one slows it down.
void AdjustFrameDelay(const PaddleBar& paddle, const PaddleMark& mark) {
  if ((mark.Top != paddle.Y1 || mark.Bottom != paddle.Y2) && Match.FrameDelay > 30) Match.FrameDelay -= 10;
  if ((mark.Top == paddle.Y1 || mark.Bottom == paddle.Y2) && Match.FrameDelay < 200) Match.FrameDelay += 10;
}

void RunRallyFrame(const MatchRules& rules) {
  if (Match.BallY <= Match.CourtTop || Match.BallY >= Match.CourtBottom) {
    Match.BallStepY = static_cast<std::int16_t>(-Match.BallStepY);
  }
  if (Match.BallX == RightHitColumn && InReach(Match.RightPaddle)) {
    StrikeBall(1, Match.RightPaddle, Match.RightPaddleMark);
  }
  if (Match.BallX == LeftHitColumn && InReach(Match.LeftPaddle)) {
    StrikeBall(0, Match.LeftPaddle, Match.LeftPaddleMark);
  }
  if (Match.BallX == RightMarkColumn) Match.RightPaddleMark = {Match.RightPaddle.Y1, Match.RightPaddle.Y2};
  if (Match.BallX == LeftMarkColumn) Match.LeftPaddleMark = {Match.LeftPaddle.Y1, Match.LeftPaddle.Y2};
  if (Match.BallX > RightMissBeyond) {
    Match.LeftScore += 1;
    Match.MarkY = PointMarkRow;
    Match.MarkX = static_cast<std::int16_t>(40 + PointMarkSpacing * Match.LeftScore);
    DrawPointMark(LeftMarkColour);
  }
  if (Match.BallX < LeftMissBeyond) {
    Match.RightScore += 1;
    Match.MarkY = PointMarkRow;
    Match.MarkX = static_cast<std::int16_t>(600 - PointMarkSpacing * Match.RightScore);
    DrawPointMark(RightMarkColour);
  }
  if (Match.RightScore == PointsToWin) Match.Winner = 2;
  if (Match.LeftScore == PointsToWin) Match.Winner = rules.LeftSideWinner;
  SpeedUpAfterTenHits();
  platform::Delay(static_cast<std::uint16_t>(Match.FrameDelay));
  DrawBall(EraseColour);
  Match.BallX = static_cast<std::int16_t>(Match.BallX + Match.BallStepX);
  Match.BallY = static_cast<std::int16_t>(Match.BallY - Match.BallStepY);
  DrawBall(BallColour);
}
