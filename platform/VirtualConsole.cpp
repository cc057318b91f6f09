/*
 * Runs the game on virtual time: the clock moves when the game pauses, waits for a key or polls in
 * a spinning loop. These paths meet in AdvanceTo, which informs the observers before the timeline
 * moves. The run ends by exception.
 */
#include "platform/VirtualConsole.h"

#include <stdexcept>
#include <utility>

#include "platform/Thrown.h"

namespace platform {

VirtualConsole::VirtualConsole(VirtualTimeline timeline)
    : endTime_(timeline.endTime), clockAtStart_(timeline.clockAtStart) {
  timeline_.SetObserver(this);
  for (TimedInput& input : timeline.inputs)
    timeline_.Add(std::move(input));
  timeline_.DeliverDue();
}

void VirtualConsole::SetClockObserver(std::function<void(std::uint64_t, std::uint64_t)> observer) {
  observer_ = std::move(observer);
}

void VirtualConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  AdvanceTo(Now() + ms);
}

std::uint32_t VirtualConsole::TimeOfDayMilliseconds() {
  constexpr std::uint64_t day = 24ull * 3600ull * 1000ull;
  // Wraps at midnight: from a 12:00:00 start, 43200000 ms later reads 0.
  return static_cast<std::uint32_t>((clockAtStart_ + Now()) % day);
}

void VirtualConsole::EndProgram(int exitCode) {
  PALETKI_THROW(ProgramEnded{exitCode});
}

void VirtualConsole::PollInput(bool polling) {
  if (pollObserver_) pollObserver_();
  timeline_.DeliverDue();
  if (!polling || InputWaiting()) return;
  if (timeline_.SpinningPoll()) JumpToNextInput();
}

void VirtualConsole::WaitForInput() {
  JumpToNextInput();
}

void VirtualConsole::JumpToNextInput() {
  if (timeline_.Empty()) AwaitInput();
  // Looked up only after AwaitInput, which may just have added input.
  const std::optional<std::uint64_t> next = timeline_.NextTime();
  if (!next) PALETKI_THROW(RunStopped{RunStopped::Reason::WaitingForKey, Now()});
  AdvanceTo(*next);
}

void VirtualConsole::AdvanceTo(std::uint64_t time) {
  const std::uint64_t now = Now();
  // Reaching the end time is allowed, passing it is not. From 90 with the end at 100, Delay(20)
  // reports 90 to 101, so the picture drawn at 100 is still covered, and Now() stays at 100.
  if (endTime_ && time > *endTime_) {
    if (observer_ && *endTime_ + 1 > now) observer_(now, *endTime_ + 1);
    stoppedAt_ = *endTime_;  // nothing more is delivered
    PALETKI_THROW(RunStopped{RunStopped::Reason::EndReached, *stoppedAt_});
  }
  // Comes before the timeline moves, so AddInput still accepts times from the old Now() on.
  if (time > now) BeforeClockMoves(now, time);
  if (time > now && observer_) observer_(now, time);
  timeline_.AdvanceTo(time);
}

void VirtualConsole::AddInput(TimedInput input) {
  if (const auto last = timeline_.LastTime(); input.time < Now() || (last && input.time < *last)) {
    PALETKI_THROW(std::invalid_argument("input added at " + std::to_string(input.time) +
                                        " ms, before the clock or the input still waiting"));
  }
  timeline_.Add(std::move(input));
}

std::optional<TimedInput> VirtualConsole::TakeBackLastInput() {
  return timeline_.TakeBackLast();
}

}  // namespace platform
