#include "match/TwoPlayerMatch.h"

#include <cstdint>

#include "match/MatchState.h"
#include "match/Paddle.h"
#include "match/Rally.h"
#include "platform/Crt.h"

// Nothing runs after a frame; the serve decides whose turn it is. The small letters w and s
// steer the left paddle, the arrows' second codes (and so H and P) the right one.
constinit const MatchRules TwoPlayerRules{
    .LeftName = "Gracz 1",
    .RightName = "Gracz 2",
    .HandleKey = HandleTwoPlayerKey,
    .AfterFrame = nullptr,
    .RallyStartsWithLeftTurn = false,
    .ServeSetsLeftTurn = true,
    .LeftSideWinner = LeftPlayerWon,
};

std::uint8_t PlayTwoPlayerMatch() {
  return PlayMatch(TwoPlayerRules);
}

void HandleTwoPlayerKey() {
  const std::uint8_t key = Match.MatchKey;
  if (key == platform::SmallLetterW && Match.LeftPaddleStop != AtTopStop && Match.LeftTurn == LeftSidesTurn) {
    MovePaddleUp(Match.LeftPaddle, Match.LeftPaddleStop);
  } else if (key == platform::SmallLetterS && Match.LeftPaddleStop != AtBottomStop &&
             Match.LeftTurn == LeftSidesTurn) {
    MovePaddleDown(Match.LeftPaddle, Match.LeftPaddleStop);
  } else if (key == platform::ScanCodeUp && Match.RightPaddleStop != AtTopStop &&
             Match.LeftTurn == RightSidesTurn) {
    MovePaddleUp(Match.RightPaddle, Match.RightPaddleStop);
  } else if (key == platform::ScanCodeDown && Match.RightPaddleStop != AtBottomStop &&
             Match.LeftTurn == RightSidesTurn) {
    MovePaddleDown(Match.RightPaddle, Match.RightPaddleStop);
  }
}
