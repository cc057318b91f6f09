#include "match/TwoPlayerMatch.h"

#include <cstdint>

#include "match/MatchState.h"
#include "match/Paddle.h"
#include "match/Rally.h"

namespace {

constexpr std::uint8_t LeftUpKey = 119;    // the small letter w
constexpr std::uint8_t LeftDownKey = 115;  // the small letter s
constexpr std::uint8_t RightUpKey = 72;    // Up's second code, also H
constexpr std::uint8_t RightDownKey = 80;  // Down's second code, also P

}  // namespace

// Nothing runs after a frame; the serve decides whose turn it is.
constinit const MatchRules TwoPlayerRules{
    .LeftName = "Gracz 1",
    .RightName = "Gracz 2",
    .HandleKey = HandleTwoPlayerKey,
    .AfterFrame = nullptr,
    .RallyStartsWithLeftTurn = false,
    .ServeSetsLeftTurn = true,
    .LeftSideWinner = 1,
};

void PlayTwoPlayerMatch() {
  PlayMatch(TwoPlayerRules);
}

void HandleTwoPlayerKey() {
  const std::uint8_t key = Match.MatchKey;
  if (key == LeftUpKey && Match.LeftPaddleStop != AtTopStop && Match.LeftTurn == 1) {
    MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
  } else if (key == LeftDownKey && Match.LeftPaddleStop != AtBottomStop && Match.LeftTurn == 1) {
    MovePaddleDown(Match.LeftPaddle, Match.LeftPaddleStop);
  } else if (key == RightUpKey && Match.RightPaddleStop != AtTopStop && Match.LeftTurn == 0) {
    MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
  } else if (key == RightDownKey && Match.RightPaddleStop != AtBottomStop && Match.LeftTurn == 0) {
    MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
  }
}
