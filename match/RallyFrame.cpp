#include "match/RallyFrame.h"

#include "match/BallSpeed.h"
#include "match/CourtGeometry.h"
#include "platform/Crt.h"
#include "platform/Graph.h"

namespace {

using namespace court;
using namespace ball_speed;

constexpr std::uint8_t LeftMarkColour = platform::White;
constexpr std::uint8_t RightMarkColour = platform::Red;

bool InReach(const PaddleBar& paddle) {
  return paddle.Y1 - PaddleReach <= Match.BallY && Match.BallY <= paddle.Y2 + PaddleReach;
}

// The ball goes back, and the other side has the turn.
void StrikeBall(std::uint8_t turnAfter, const PaddleBar& paddle, const PaddleMark& mark) {
  Match.LeftTurn = turnAfter;
  Match.BallStepX = static_cast<std::int16_t>(-Match.BallStepX);
  Match.HitCount += 1;
  AdjustFrameDelay(paddle, mark);
}

// Every tenth hit of the match makes the ball a little faster. The pause is never taken
// below 5 ms: at 0 the ball would step as fast as the screen can be drawn, and a negative
// count would read as a pause of more than a minute.
void SpeedUpAfterTenHits() {
  if (Match.HitCount != HitsPerSpeedUp) return;
  if (Match.FrameDelay - SpeedUpStep >= ShortestFrameDelay) Match.FrameDelay -= SpeedUpStep;
  Match.HitCount = 0;
}

}  // namespace

void DrawBall(std::uint16_t colour) {
  for (std::uint16_t radius = 1; radius <= BallRadius; ++radius) {
    platform::SetColor(colour);
    platform::Circle(Match.BallX, Match.BallY, radius);
  }
}

void DrawPointMark(std::uint16_t colour) {
  platform::SetColor(colour);
  for (std::uint16_t radius = 1; radius <= PointMarkRadius; ++radius)
    platform::Circle(Match.MarkX, Match.MarkY, radius);
}

// The mark holds the paddle's rows from two frames before the hit: a paddle that has
// moved since speeds the ball up, a still one slows it down.
void AdjustFrameDelay(const PaddleBar& paddle, const PaddleMark& mark) {
  if ((mark.Top != paddle.Y1 || mark.Bottom != paddle.Y2) && Match.FrameDelay > FastestAdapted)
    Match.FrameDelay -= AdaptStep;
  if ((mark.Top == paddle.Y1 || mark.Bottom == paddle.Y2) && Match.FrameDelay < SlowestAdapted)
    Match.FrameDelay += AdaptStep;
}

void RunRallyFrame(const MatchRules& rules) {
  if (Match.BallY <= Match.CourtTop || Match.BallY >= Match.CourtBottom) {
    Match.BallStepY = static_cast<std::int16_t>(-Match.BallStepY);
  }
  if (Match.BallX == RightHitColumn && InReach(Match.RightPaddle)) {
    StrikeBall(LeftSidesTurn, Match.RightPaddle, Match.RightPaddleMark);
  }
  if (Match.BallX == LeftHitColumn && InReach(Match.LeftPaddle)) {
    StrikeBall(RightSidesTurn, Match.LeftPaddle, Match.LeftPaddleMark);
  }
  if (Match.BallX == RightMarkColumn) Match.RightPaddleMark = {Match.RightPaddle.Y1, Match.RightPaddle.Y2};
  if (Match.BallX == LeftMarkColumn) Match.LeftPaddleMark = {Match.LeftPaddle.Y1, Match.LeftPaddle.Y2};
  if (Match.BallX > RightMissBeyond) {
    Match.LeftScore += 1;
    Match.MarkY = PointMarkRow;
    Match.MarkX = LeftPointMarkX(Match.LeftScore);
    DrawPointMark(LeftMarkColour);
    Match.RallyState = PointScored;
  }
  if (Match.BallX < LeftMissBeyond) {
    Match.RightScore += 1;
    Match.MarkY = PointMarkRow;
    Match.MarkX = RightPointMarkX(Match.RightScore);
    DrawPointMark(RightMarkColour);
    Match.RallyState = PointScored;
  }
  if (Match.RightScore == WinningScore) Match.Winner = RightPlayerWon;
  if (Match.LeftScore == WinningScore) Match.Winner = rules.LeftSideWinner;
  SpeedUpAfterTenHits();
  platform::Delay(static_cast<std::uint16_t>(Match.FrameDelay));
  DrawBall(platform::Black);
  Match.BallX = static_cast<std::int16_t>(Match.BallX + Match.BallStepX);
  Match.BallY = static_cast<std::int16_t>(Match.BallY - Match.BallStepY);
  DrawBall(platform::LightBlue);
}
