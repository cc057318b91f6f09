#include "platform/VirtualConsole.h"

#include <algorithm>
#include <utility>

namespace platform {

VirtualConsole::VirtualConsole(VirtualTimeline timeline) : timeline_(std::move(timeline)) {
  DeliverDueInput();
}

void VirtualConsole::SetClockObserver(std::function<void(std::uint64_t, std::uint64_t)> observer) {
  observer_ = std::move(observer);
}

void VirtualConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  AdvanceTo(now_ + ms);
}

std::uint32_t VirtualConsole::TimeOfDayMilliseconds() {
  constexpr std::uint64_t day = 24ull * 3600ull * 1000ull;
  return static_cast<std::uint32_t>((timeline_.clockAtStart + now_) % day);
}

void VirtualConsole::EndProgram(int exitCode) {
  throw ProgramEnded{exitCode};
}

void VirtualConsole::PollInput(bool polling) {
  DeliverDueInput();
  if (!polling || InputWaiting()) return;
  if (SpinningOnKeyPressed()) JumpToNextInput();
}

bool VirtualConsole::SpinningOnKeyPressed() {
  if (lastEmptyPoll_ == now_) return true;
  lastEmptyPoll_ = now_;
  return false;
}

void VirtualConsole::WaitForInput() {
  JumpToNextInput();
}

void VirtualConsole::JumpToNextInput() {
  if (nextInput_ >= timeline_.inputs.size()) {
    throw RunStopped{RunStopped::Reason::WaitingForKey, now_};
  }
  AdvanceTo(std::max(now_, timeline_.inputs[nextInput_].time));
}

void VirtualConsole::AdvanceTo(std::uint64_t time) {
  if (timeline_.endTime && time > *timeline_.endTime) {
    if (observer_ && *timeline_.endTime + 1 > now_) observer_(now_, *timeline_.endTime + 1);
    now_ = *timeline_.endTime;
    throw RunStopped{RunStopped::Reason::EndReached, now_};
  }
  if (time > now_) {
    if (observer_) observer_(now_, time);
    now_ = time;
  }
  DeliverDueInput();
}

void VirtualConsole::DeliverDueInput() {
  while (nextInput_ < timeline_.inputs.size() && timeline_.inputs[nextInput_].time <= now_) {
    const TimedInput& input = timeline_.inputs[nextInput_++];
    if (input.ctrlBreak) TypeBreak();
    for (const Keystroke& key : input.keys)
      TypeKey(key);
  }
}

}  // namespace platform
