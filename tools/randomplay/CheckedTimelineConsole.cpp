#include "CheckedTimelineConsole.h"

namespace randomplay {

CheckedTimelineConsole::CheckedTimelineConsole(platform::VirtualTimeline timeline)
    : VirtualConsole(timeline), inputs_(std::move(timeline.inputs)) {
  ReportArrivals();
}

void CheckedTimelineConsole::Delay(std::uint16_t ms) {
  progress_.Call(Now());
  if (events_) events_->OnPause(ms);
  VirtualConsole::Delay(ms);
  ReportArrivals();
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
  ReportArrivals();
}

void CheckedTimelineConsole::WaitForInput() {
  progress_.Call(Now());
  VirtualConsole::WaitForInput();
  ReportArrivals();
}

void CheckedTimelineConsole::ReportArrivals() {
  while (events_ && reported_ < inputs_.size() && inputs_[reported_].time <= Now()) {
    const platform::TimedInput& input = inputs_[reported_++];
    TimedKeys arrived;
    arrived.time = input.time;
    arrived.ctrlBreak = input.ctrlBreak;
    arrived.keys = input.keys;
    events_->OnInput(arrived, 0);
  }
}

}  // namespace randomplay
