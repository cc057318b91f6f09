#pragma once
// The plain virtual console with a fixed timeline, reporting the game's pauses, key reads,
// empty polls and the inputs that arrived to the invariant checks: scripted or fuzzed
// input, checked as random play is.
#include <cstddef>
#include <cstdint>

#include "ClockProgress.h"
#include "ConsoleEvents.h"
#include "platform/VirtualConsole.h"

namespace randomplay {

class CheckedTimelineConsole : public platform::VirtualConsole {
 public:
  explicit CheckedTimelineConsole(platform::VirtualTimeline timeline);
  void Attach(ConsoleEvents& events) { events_ = &events; }

  void Delay(std::uint16_t ms) override;

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;
  void OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) override;

 private:
  ConsoleEvents* events_ = nullptr;
  ClockProgress progress_;
};

}  // namespace randomplay
