#pragma once
// The plain virtual console with a fixed timeline, reporting the game's pauses, key reads,
// empty polls and the inputs that arrived to the invariant checks: scripted or fuzzed
// input, checked as random play is.
#include <cstddef>

#include "ClockProgress.h"
#include "TimedKeys.h"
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

 private:
  // Tells the checks of the inputs that are due by now.
  void ReportArrivals();

  std::vector<platform::TimedInput> inputs_;
  std::size_t reported_ = 0;
  ConsoleEvents* events_ = nullptr;
  ClockProgress progress_;
};

}  // namespace randomplay
