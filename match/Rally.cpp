#include "match/Rally.h"

#include <cstdint>
#include <string>

#include "match/BallSpeed.h"
#include "match/Court.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "match/RallyFrame.h"
#include "match/StarField.h"
#include "match/Victory.h"
#include "platform/Crt.h"
#include "platform/Graph.h"

namespace {

void StartMatch(const MatchRules& rules) {
  platform::ClearDevice();
  DrawStarField();
  Match.LeftName = std::string(rules.LeftName);
  Match.RightName = std::string(rules.RightName);
  Match.HitCount = 0;
  Match.RightScore = 0;
  Match.LeftScore = 0;
}

void ResetPaddlesAndBall() {
  Match.RallyState = RallyRunning;
  Match.BallStepX = court::BallStep;
  Match.BallStepY = court::BallStep;
  Match.LeftPaddle = court::LeftPaddleStart;
  Match.RightPaddle = court::RightPaddleStart;
  platform::SetFillStyle(platform::SolidFill, platform::Magenta);
  platform::Bar(Match.LeftPaddle.X1, Match.LeftPaddle.Y1, Match.LeftPaddle.X2, Match.LeftPaddle.Y2);
  platform::Bar(Match.RightPaddle.X1, Match.RightPaddle.Y1, Match.RightPaddle.X2, Match.RightPaddle.Y2);
  Match.BallX = court::BallStartX;
  Match.BallY = court::BallStartY;
  Match.LeftPaddleStop = PaddleFree;
  Match.RightPaddleStop = PaddleFree;
  Match.CourtTop = court::CourtTop;
  Match.CourtBottom = court::CourtBottom;
}

// Seeded afresh at every rally. A kind whose serve leaves LeftTurn alone keeps the value
// that its rally started with.
void Serve(const MatchRules& rules) {
  platform::Randomize();
  Match.Coin = static_cast<std::uint8_t>(platform::Random(2));
  if (Match.Coin == 1) {
    Match.BallStepX = -court::BallStep;
    if (rules.ServeSetsLeftTurn) Match.LeftTurn = LeftSidesTurn;
  } else if (rules.ServeSetsLeftTurn) {
    Match.LeftTurn = RightSidesTurn;
  }
  Match.Coin = static_cast<std::uint8_t>(platform::Random(2));
  if (Match.Coin == 1) Match.BallStepY = -court::BallStep;
}

void WaitForEnter() {
  do {
    Match.MatchKey = platform::ReadKey();
  } while (Match.MatchKey != platform::EnterKey);
}

}  // namespace

void StartRally(const MatchRules& rules) {
  if (rules.RallyStartsWithLeftTurn) Match.LeftTurn = LeftSidesTurn;
  platform::SetBkColor(platform::Black);
  DrawCourt(Match.LeftName, Match.RightName);
  ResetPaddlesAndBall();
  Serve(rules);
  Match.FrameDelay = ball_speed::ServeFrameDelay;
  WaitForEnter();
}

// A key pass does nothing but the key's action: no frame and no step after it.
void RunRallyLoop(const MatchRules& rules) {
  do {
    if (platform::KeyPressed()) {
      Match.MatchKey = platform::ReadKey();
      rules.HandleKey();
    } else {
      RunRallyFrame(rules);
      if (rules.AfterFrame != nullptr) rules.AfterFrame();
    }
  } while (Match.RallyState != PointScored);
}

// The key read here is whatever comes first, also a key that was already waiting when the
// point was scored.
void EndRally() {
  Match.MatchKey = platform::ReadKey();
  if (Match.RightScore == WinningScore || Match.LeftScore == WinningScore ||
      Match.MatchKey == platform::EscapeKey) {
    ShowVictory();
    Match.RallyState = MatchOver;
  }
}

// The menu pass that started the match tests its key again right after the match returns:
// the key handed back is what it finds.
std::uint8_t PlayMatch(const MatchRules& rules) {
  StartMatch(rules);
  do {
    StartRally(rules);
    RunRallyLoop(rules);
    EndRally();
  } while (Match.RallyState != MatchOver);
  return MatchLastKey;
}
