#pragma once
// The virtual console of random play. It behaves as the plain virtual console does with a
// timeline, except that the timeline is not known in advance: an input source plans each
// input while the game runs, and the inputs are logged as they arrive, so that the plain
// console replays the run exactly. It reports every pause, key read and empty poll to the
// invariant checks, and stops a game that calls the console on and on without the clock
// moving.
#include <cstdint>
#include <optional>

#include "ClockProgress.h"
#include "InputLog.h"
#include "TimedKeys.h"
#include "Violation.h"
#include "platform/VirtualConsole.h"

namespace randomplay {

class PlayConsole : public platform::VirtualConsole {
 public:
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
  void CountCall() { progress_.Call(Now()); }
  void DeliverDue();
  void JumpToPlanned();

  InputSource* source_ = nullptr;
  ConsoleEvents* events_ = nullptr;
  InputLog* log_;
  std::optional<TimedKeys> planned_;
  ClockProgress progress_;
  std::uint64_t keystrokesTyped_ = 0;
  std::uint64_t keystrokesDropped_ = 0;
  std::uint64_t breaksTyped_ = 0;
};

}  // namespace randomplay
