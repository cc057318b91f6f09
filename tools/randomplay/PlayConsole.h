#pragma once
// The virtual console of random play. It behaves as the plain virtual console does with a
// timeline, except that the timeline is not known in advance: an input source plans each
// input while the game runs, and the inputs are logged as they arrive, so that the plain
// console replays the run exactly. It reports every pause, key read and empty poll to the
// invariant checks, and stops a game that calls the console on and on without the clock
// moving.
#include <cstdint>
#include <optional>

#include "InputLog.h"
#include "TimedKeys.h"
#include "platform/VirtualConsole.h"

namespace randomplay {

// Thrown when an invariant does not hold; it unwinds the game like the console's own stops.
struct Violation {
  std::string message;
  std::uint64_t time = 0;
};

class PlayConsole : public platform::VirtualConsole {
 public:
  // Calls to the console at one virtual time, beyond which the game is taken to hang.
  static constexpr std::uint64_t CallsWithoutProgressLimit = 100000;

  // The run stops with RunStopped when the clock would pass endTime.
  PlayConsole(std::uint32_t clockAtStart, std::uint64_t endTime, InputLog* log);
  // Where input comes from and where the game's calls are reported; before the game starts.
  void Attach(InputSource& source, ConsoleEvents& events) {
    source_ = &source;
    events_ = &events;
  }

  void Delay(std::uint16_t ms) override;

  std::uint64_t KeystrokesTyped() const { return keystrokesTyped_; }
  std::uint64_t KeystrokesDropped() const { return keystrokesDropped_; }
  std::uint64_t BreaksTyped() const { return breaksTyped_; }

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

 private:
  void CountCall();
  void DeliverDue();
  void JumpToPlanned();

  InputSource* source_ = nullptr;
  ConsoleEvents* events_ = nullptr;
  InputLog* log_;
  std::optional<TimedKeys> planned_;
  std::optional<std::uint64_t> lastEmptyPoll_;
  std::uint64_t lastCallTime_ = 0;
  std::uint64_t callsAtThisTime_ = 0;
  std::uint64_t keystrokesTyped_ = 0;
  std::uint64_t keystrokesDropped_ = 0;
  std::uint64_t breaksTyped_ = 0;
};

}  // namespace randomplay
