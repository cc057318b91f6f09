#include "match/ComputerMatch.h"

#include <cstdint>

#include "match/MatchState.h"
#include "match/Paddle.h"
#include "match/Rally.h"

namespace {

constexpr std::uint8_t RightUpKey = 72;    // Up's second code, also H
constexpr std::uint8_t RightDownKey = 80;  // Down's second code, also P

}  // namespace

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
    .LeftSideWinner = 3,
};

void PlayComputerMatch() {
  PlayMatch(ComputerRules);
}

void HandleComputerMatchKey() {
  if (Match.MatchKey == RightUpKey && Match.RightPaddleStop != AtTopStop) {
    MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
  } else if (Match.MatchKey == RightDownKey && Match.RightPaddleStop != AtBottomStop) {
    MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
  }
}

// The down test sees the paddle as the up test left it, so a ball at the paddle's middle
// row, or 5 rows above it, makes the paddle go up and back in one frame.
void StepComputerPaddle() {
  if (Match.BallX >= Match.ComputerReach) return;
  if (Match.LeftPaddle.Y2 - 25 >= Match.BallY && Match.LeftPaddleStop != AtTopStop && Match.LeftTurn == 1) {
    MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
  }
  if (Match.LeftPaddle.Y1 + 25 <= Match.BallY && Match.LeftPaddleStop != AtBottomStop &&
      Match.LeftTurn == 1) {
    MovePaddleDown(Match.LeftPaddle, Match.LeftPaddleStop);
  }
}
