#pragma once
// Follows the game through the console calls it makes and checks, at every step, what the
// game state and the screen must be: the ball on its grid and in the court, the paddles in
// their rows with true stop bytes, the pause within its bounds, scores and their marks,
// the winner, the menus' highlight, MenuKey after a match, the computer's reach, nothing
// drawn off the screen during a match, the pauses of the star field and the disc grid,
// the victory message, and the program's end. A failed check throws Violation.
#include <cstdint>
#include <string>
#include <string_view>

#include "ConsoleEvents.h"
#include "GamePhase.h"
#include "PlayCounters.h"
#include "Violation.h"
#include "match/MatchState.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"

namespace randomplay {

class InvariantChecker : public ConsoleEvents {
 public:
  InvariantChecker(const platform::Surface& surface, const platform::VirtualConsole& console);

  void OnPause(std::uint16_t ms) override;
  void OnReadKey() override;
  void OnEmptyPoll() override;
  void OnInput(const platform::TimedInput& input, std::size_t keysDropped) override;

  // The program ended with this code: only "KONIEC" and Ctrl-Break end it.
  void CheckProgramEnd(int exitCode) const;

  Phase CurrentPhase() const { return phase_; }
  MatchKind CurrentMatch() const { return match_; }
  MenuKind CurrentMenu() const { return menu_; }
  const PlayCounters& Counters() const { return counters_; }

 private:
  [[noreturn]] void Fail(std::string_view what) const;
  void Check(bool holds, std::string_view what) const {
    if (!holds) Fail(what);
  }
  std::string StateSummary() const;
  void EnterPhase(Phase next);

  void CheckMenu();
  void CheckTitleScreen() const;
  void StartMatch();
  void CheckRallyStart();
  void CheckFrame();
  void CheckPaddle(const PaddleBar& paddle, std::uint8_t stop, const PaddleBar& start, bool left) const;
  void CheckPointMarks() const;
  void CheckPointScored();
  void StartVictory();
  void CheckVictoryMessage() const;
  std::uint8_t ExpectedWinner() const;

  const platform::Surface& surface_;
  const platform::VirtualConsole& console_;
  PlayCounters counters_;

  Phase phase_ = Phase::Start;
  MatchKind match_ = MatchKind::None;
  MenuKind menu_ = MenuKind::Unknown;
  std::uint8_t lastMainSelection_ = 0;

  int starPauses_ = 0;
  int gridPauses_ = 0;
  std::uint64_t clippedAtPhaseStart_ = 0;
  std::uint64_t clippedAtMatchStart_ = 0;

  int scoreAtRallyStart_ = 0;
  bool firstFrameOfRally_ = true;
  std::int16_t previousStepX_ = 0;
  std::int16_t previousFrameDelay_ = 0;
  std::int16_t previousHitCount_ = 0;
  std::uint64_t hitsThisRally_ = 0;
  std::uint8_t winnerShown_ = 0;

  bool breakTyped_ = false;
  bool endExpected_ = false;
};

}  // namespace randomplay
