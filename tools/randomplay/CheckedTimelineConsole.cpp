#include "CheckedTimelineConsole.h"

#include <utility>

namespace randomplay {
namespace {

platform::VirtualTimeline WithoutInputs(const platform::VirtualTimeline& timeline) {
  platform::VirtualTimeline clockAndEnd;
  clockAndEnd.clockAtStart = timeline.clockAtStart;
  clockAndEnd.endTime = timeline.endTime;
  return clockAndEnd;
}

}  // namespace

// The plain console delivers what is due at its start while it is built, before this
// console could hear of it; the inputs are added afterwards, so that the checks hear of
// those at time 0 too, at the game's first console call.
CheckedTimelineConsole::CheckedTimelineConsole(platform::VirtualTimeline timeline)
    : VirtualConsole(WithoutInputs(timeline)) {
  for (platform::TimedInput& input : timeline.inputs)
    AddInput(std::move(input));
}

void CheckedTimelineConsole::Delay(std::uint16_t ms) {
  progress_.Call(Now());
  if (events_) events_->OnPause(ms);
  VirtualConsole::Delay(ms);
}

void CheckedTimelineConsole::PollInput(bool polling) {
  progress_.Call(Now());
  if (events_) {
    if (polling) {
      events_->OnEmptyPoll();
    } else {
      events_->OnReadKey();
    }
  }
  VirtualConsole::PollInput(polling);
}

void CheckedTimelineConsole::WaitForInput() {
  progress_.Call(Now());
  VirtualConsole::WaitForInput();
}

void CheckedTimelineConsole::OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) {
  if (events_) events_->OnInput(input, keysDropped);
}

}  // namespace randomplay
