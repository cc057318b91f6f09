#include "platform/VirtualConsole.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform {

VirtualConsole::VirtualConsole(VirtualTimeline timeline)
    : waiting_(std::make_move_iterator(timeline.inputs.begin()),
               std::make_move_iterator(timeline.inputs.end())),
      endTime_(timeline.endTime),
      clockAtStart_(timeline.clockAtStart) {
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
  return static_cast<std::uint32_t>((clockAtStart_ + now_) % day);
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
  if (waiting_.empty()) throw RunStopped{RunStopped::Reason::WaitingForKey, now_};
  AdvanceTo(std::max(now_, waiting_.front().time));
}

void VirtualConsole::AdvanceTo(std::uint64_t time) {
  if (endTime_ && time > *endTime_) {
    if (observer_ && *endTime_ + 1 > now_) observer_(now_, *endTime_ + 1);
    now_ = *endTime_;
    throw RunStopped{RunStopped::Reason::EndReached, now_};
  }
  if (time > now_) {
    if (observer_) observer_(now_, time);
    now_ = time;
  }
  DeliverDueInput();
}

void VirtualConsole::DeliverDueInput() {
  while (!waiting_.empty() && waiting_.front().time <= now_) {
    const TimedInput input = std::move(waiting_.front());
    waiting_.pop_front();
    if (input.ctrlBreak) TypeBreak();
    std::size_t dropped = 0;
    for (const Keystroke& key : input.keys) {
      if (!TypeKey(key)) ++dropped;
    }
    OnInputDelivered(input, dropped);
  }
}

void VirtualConsole::AddInput(TimedInput input) {
  if (input.time < now_ || (!waiting_.empty() && input.time < waiting_.back().time)) {
    throw std::invalid_argument("input added at " + std::to_string(input.time) +
                                " ms, before the clock or the input still waiting");
  }
  waiting_.push_back(std::move(input));
}

std::optional<TimedInput> VirtualConsole::TakeBackLastInput() {
  if (waiting_.empty()) return std::nullopt;
  std::optional<TimedInput> last = std::move(waiting_.back());
  waiting_.pop_back();
  return last;
}

}  // namespace platform
