#include "match/ComputerMatch.h"

#include <cstdint>

#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "match/Paddle.h"
#include "match/Rally.h"
#include "platform/Crt.h"

// Every rally starts as if the ball were on its way to the computer, and the serve leaves
// that alone: a ball served toward the person still finds the computer's turn, which only
// the computer's own hit ends.
constinit const MatchRules ComputerRules{
    .LeftName = "Sztuczna inteligencja:)",
    .RightName = "Gracz 2",
    .HandleKey = HandleComputerMatchKey,
    .AfterFrame = StepComputerPaddle,
    .RallyStartsWithLeftTurn = true,
    .ServeSetsLeftTurn = false,
    .LeftSideWinner = ComputerWon,
};

std::uint8_t PlayComputerMatch() {
  return PlayMatch(ComputerRules);
}

void HandleComputerMatchKey() {
  if (Match.MatchKey == platform::ScanCodeUp && Match.RightPaddleStop != AtTopStop) {
    MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
  } else if (Match.MatchKey == platform::ScanCodeDown && Match.RightPaddleStop != AtBottomStop) {
    MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
  }
}

// The down test sees the paddle as the up test left it, so a ball at the paddle's middle
// row, or 5 rows above it, makes the paddle go up and back in one frame.
void StepComputerPaddle() {
  constexpr std::int16_t halfLength = court::PaddleLength / 2;  // from either end to the middle row
  if (Match.BallX >= Match.ComputerReach) return;
  if (Match.LeftPaddle.Y2 - halfLength >= Match.BallY && Match.LeftPaddleStop != AtTopStop &&
      Match.LeftTurn == LeftSidesTurn) {
    MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
  }
  if (Match.LeftPaddle.Y1 + halfLength <= Match.BallY && Match.LeftPaddleStop != AtBottomStop &&
      Match.LeftTurn == LeftSidesTurn) {
    MovePaddleDown(Match.LeftPaddle, Match.LeftPaddleStop);
  }
}
