/*
 * Runs a virtual console whose timeline starts empty and is filled while the game plays, with at
 * most one planned input pending. The overridden calls first count towards the clock-progress
 * limit and do their reporting and planning before the base class acts. Attach must come before
 * the game's first call, as the source and the events start as null pointers.
 */
#include "PlayConsole.h"

#include <optional>
#include <utility>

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

void PlayConsole::Plan(InputPoint point) {
  // Takes the pending input out, so that the source may keep, replace or clear it; only what it
  // leaves goes back.
  std::optional<platform::TimedInput> planned = TakeBackLastInput();
  source_->Plan(point, Now(), planned);
  if (planned) AddInput(std::move(*planned));
}

void PlayConsole::Delay(std::uint16_t ms) {
  CountCall();
  events_->OnPause(ms);
  Plan(InputPoint::Pause);
  VirtualConsole::Delay(ms);
}

void PlayConsole::PollInput(bool polling) {
  CountCall();
  if (polling) {
    events_->OnEmptyPoll();
  } else {
    events_->OnReadKey();
  }
  // At the start of a ReadKey the key it takes has not acted yet: plans wait until the game
  // polls again or blocks.
  if (polling) Plan(InputPoint::Poll);
  VirtualConsole::PollInput(polling);
}

void PlayConsole::WaitForInput() {
  CountCall();
  Plan(InputPoint::Wait);
  VirtualConsole::WaitForInput();
}

void PlayConsole::OnInputDelivered(const platform::TimedInput& input, std::size_t keysDropped) {
  keystrokesTyped_ += input.keys.size();
  keystrokesDropped_ += keysDropped;
  if (log_) log_->Add(input);
  events_->OnInput(input, keysDropped);
}

}  // namespace randomplay
