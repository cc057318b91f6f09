#include "platform/host/HostConsole.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/KeyCodes.h"

namespace platform::host {
namespace {
constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
constexpr std::uint64_t MillisecondsPerDay = 24ull * 3600ull * 1000ull;
}  // namespace

HostConsole::HostConsole(const FrameBuffer& screen, std::uint32_t clockAtStart)
    : screen_(screen), clockAtStart_(clockAtStart) {}

void HostConsole::StartReplay(VirtualTimeline timeline) {
  replaying_ = true;
  clockAtStart_ = timeline.clockAtStart;
  replayEnd_ = timeline.endTime;
  for (TimedInput& input : timeline.inputs)
    timeline_.Add(std::move(input));
}

std::uint32_t HostConsole::TimeOfDayMilliseconds() {
  return static_cast<std::uint32_t>((clockAtStart_ + GameTime()) % MillisecondsPerDay);
}

void HostConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  pauseEnd_ = GameTime() + ms;
  phase_ = Phase::Pausing;
  WaitUntil(delays_.Deadline(Now(), ms), false);
  phase_ = Phase::Running;
  AdvanceClock(pauseEnd_);
}

void HostConsole::PollInput(bool polling) {
  Service();
  timeline_.DeliverDue();
  if (!polling || InputWaiting() || !timeline_.SpinningPoll()) return;
  // The game only polls: nothing can change before the next input. Block until it comes,
  // but come back now and then so the game's loop keeps its own rhythm of passes; those
  // passes change nothing, and the clock stays.
  delays_.Restart();
  if (timeline_.Empty()) BlockForInput(Now() + LongestBlock);
  if (!timeline_.Empty()) JumpToNextInput();
}

void HostConsole::WaitForInput() {
  delays_.Restart();
  if (timeline_.Empty()) BlockForInput(Never);
  JumpToNextInput();
}

void HostConsole::BlockForInput(Nanoseconds deadline) {
  if (replaying_) HoldAtReplayEnd();
  phase_ = Phase::Blocked;
  WaitUntil(deadline, true);
  phase_ = Phase::Running;
}

void HostConsole::JumpToNextInput() {
  const std::uint64_t next = *timeline_.NextTime();
  if (replaying_) {
    // The wait takes as long as it did when it was recorded.
    const auto gap = static_cast<Nanoseconds>(next - GameTime()) * NanosecondsPerMillisecond;
    WaitUntil(*clockMovedAt_ + gap, false);
  }
  AdvanceClock(next);
}

void HostConsole::AdvanceClock(std::uint64_t time) {
  if (replaying_ && replayEnd_ && time > *replayEnd_) HoldAtReplayEnd();
  timeline_.AdvanceTo(time);
  clockMovedAt_ = Now();
}

void HostConsole::HoldAtReplayEnd() {
  ReplayOver(GameTime());
  for (;;)
    WaitUntil(Never, false);
}

std::uint64_t HostConsole::StampTime() {
  const std::uint64_t now = GameTime();
  std::uint64_t time = now + 1;
  switch (phase_) {
    case Phase::Running:
      // Due at the next move of the clock: a pause's end, or at once when the game next
      // waits. Not now: the virtual console would have delivered it at an earlier point
      // of this game time, before some of the game's key reads.
      break;
    case Phase::Pausing:
      time = pauseEnd_;
      break;
    case Phase::Blocked: {
      const Nanoseconds waited = Now() - clockMovedAt_.value_or(Now());
      time = now + std::max<std::uint64_t>(1, static_cast<std::uint64_t>(waited / NanosecondsPerMillisecond));
      break;
    }
  }
  lastStamp_ = std::max(time, lastStamp_);
  return lastStamp_;
}

void HostConsole::Take(TimedInput input) {
  input.time = StampTime();
  timeline_.Add(std::move(input));
}

// In a replay the person's keys do not reach the game: Escape (or Ctrl-Break) ends the
// program, at the console's next service, from within the game's own flow (a page hands
// its keys over while the game is suspended).
void HostConsole::TakeKey(const Keystroke& key) {
  if (replaying_) {
    if (!key.extended && key.code == EscapeKey) replayInterrupted_ = true;
    return;
  }
  Take(TimedInput{0, false, {key}});
}

void HostConsole::TakeBreak() {
  if (replaying_) {
    replayInterrupted_ = true;
    return;
  }
  Take(TimedInput{0, true, {}});
}

void HostConsole::Service(bool lookAtEvents) {
  if (!clockMovedAt_) clockMovedAt_ = Now();
  if (lookAtEvents) {
    HandleEvents();
    lastLook_ = Now();
    if (replayInterrupted_) EndByHost(0);
  }
  keys_.TypeDueRepeats(Now());
  PresentIfDue(Now());
}

void HostConsole::WaitUntil(Nanoseconds deadline, bool untilInput) {
  bool spareLook = phase_ == Phase::Pausing && lastLook_ && Now() - *lastLook_ < FreshLook;
  for (;;) {
    Service(!spareLook);
    if (untilInput && !timeline_.Empty()) return;
    const Nanoseconds now = Now();
    if (now >= deadline) {
      if (spareLook) Service();  // no wait came after all: this pause's look is due now
      return;
    }
    spareLook = false;
    const Nanoseconds wake =
        std::min({deadline, NextPresent(Never), now + LongestBlock, keys_.NextRepeat().value_or(Never)});
    if (DisplayOpen()) {
      WaitForEvent(wake);
    } else {
      SleepUntil(wake);
    }
  }
}

void HostConsole::PresentIfDue(Nanoseconds now) {
  if (!DisplayOpen()) return;
  const bool changed = screen_.Version() != presentedVersion_;
  if (changed && !changeSeen_) changeSeen_ = now;
  if (!redisplay_ && !(changed && presents_.Due(now))) return;
  const bool redisplayWhole = redisplay_;
  redisplay_ = false;
  if (ShowPicture(screen_, redisplayWhole)) presentedVersion_ = screen_.Version();
  const PresentTiming timing{changed ? changeSeen_ : std::nullopt, now, Now()};
  changeSeen_.reset();
  presents_.Presented(timing.started, timing.finished);
  if (observer_) observer_(timing);
}

Nanoseconds HostConsole::NextPresent(Nanoseconds otherwise) const {
  if (!DisplayOpen()) return otherwise;
  if (redisplay_) return 0;
  if (screen_.Version() == presentedVersion_) return otherwise;
  return presents_.NextAllowed();
}

}  // namespace platform::host
