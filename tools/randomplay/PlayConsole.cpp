#include "PlayConsole.h"

#include <algorithm>

namespace randomplay {
namespace {

platform::VirtualTimeline EmptyTimeline(std::uint32_t clockAtStart, std::uint64_t endTime) {
  platform::VirtualTimeline timeline;
  timeline.clockAtStart = clockAtStart;
  timeline.endTime = endTime;
  return timeline;
}

}  // namespace

PlayConsole::PlayConsole(std::uint32_t clockAtStart, std::uint64_t endTime, InputLog* log)
    : VirtualConsole(EmptyTimeline(clockAtStart, endTime)), log_(log) {}

void PlayConsole::Delay(std::uint16_t ms) {
  CountCall();
  events_->OnPause(ms);
  source_->Plan(InputPoint::Pause, Now(), planned_);
  if (ms == 0) return;  // the plain console neither moves the clock nor delivers input then
  VirtualConsole::Delay(ms);
  DeliverDue();
}

// The same steps as the plain console's: input due now arrives, and a second empty poll at
// the same virtual time moves the clock to the next input.
void PlayConsole::PollInput(bool polling) {
  CountCall();
  if (polling) {
    events_->OnEmptyPoll();
  } else {
    events_->OnReadKey();
  }
  // At the start of a ReadKey the key it takes has not acted yet: plans wait until the game
  // polls again or blocks.
  if (polling) source_->Plan(InputPoint::Poll, Now(), planned_);
  DeliverDue();
  if (!polling || InputWaiting()) return;
  if (SpinningOnKeyPressed()) JumpToPlanned();
}

void PlayConsole::WaitForInput() {
  CountCall();
  source_->Plan(InputPoint::Wait, Now(), planned_);
  JumpToPlanned();
}

void PlayConsole::JumpToPlanned() {
  if (!planned_) throw platform::RunStopped{platform::RunStopped::Reason::WaitingForKey, Now()};
  // Delay counts at most 65535 ms; a long silence takes several steps.
  while (Now() < planned_->time) {
    const std::uint64_t step = std::min<std::uint64_t>(planned_->time - Now(), 65535);
    VirtualConsole::Delay(static_cast<std::uint16_t>(step));
  }
  DeliverDue();
}

void PlayConsole::DeliverDue() {
  if (!planned_ || planned_->time > Now()) return;
  const TimedKeys input = std::move(*planned_);
  planned_.reset();
  std::size_t dropped = 0;
  if (input.ctrlBreak) {
    TypeBreak();
    ++breaksTyped_;
  }
  for (const platform::Keystroke& key : input.keys) {
    if (!TypeKey(key)) ++dropped;
  }
  keystrokesTyped_ += input.keys.size();
  keystrokesDropped_ += dropped;
  if (log_) log_->Add(input);
  events_->OnInput(input, dropped);
}

}  // namespace randomplay
