#pragma once
// The virtual console of random play. It is the plain virtual console, except that its
// timeline is not known in advance: an input source plans each input while the game runs,
// and the inputs are logged as they arrive, so that the plain console replays the run
// exactly. It reports every pause, key read, empty poll and arrival to the invariant
// checks, and stops a game that calls the console on and on without the clock moving.
#include <cstddef>
#include <cstdint>

#include "ClockProgress.h"
#include "ConsoleEvents.h"
#include "InputLog.h"
#include "InputSource.h"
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

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;
  void OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) override;

 private:
  void CountCall() { progress_.Call(Now()); }
  // Lets the source plan, or replace, the one input not delivered yet.
  void Plan(InputPoint point);

  InputSource* source_ = nullptr;
  ConsoleEvents* events_ = nullptr;
  InputLog* log_;
  ClockProgress progress_;
  std::uint64_t keystrokesTyped_ = 0;
  std::uint64_t keystrokesDropped_ = 0;
};

}  // namespace randomplay
