#include "platform/host/HostConsole.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/KeyCodes.h"
#include "platform/Thrown.h"
#include "platform/VirtualConsole.h"

namespace platform::host {
namespace {
constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
constexpr std::uint64_t MillisecondsPerDay = 24ull * 3600ull * 1000ull;
}  // namespace

HostConsole::HostConsole(const FrameBuffer& screen, std::uint32_t clockAtStart)
    : screen_(screen), clockAtStart_(clockAtStart) {}

void HostConsole::StartReplay(VirtualTimeline timeline) {
  replaying_ = true;
  replaysStarted = true;
  clockAtStart_ = timeline.clockAtStart;
  replayEnd_ = timeline.endTime;
  for (TimedInput& input : timeline.inputs)
    timeline_.Add(std::move(input));
}

std::uint32_t HostConsole::TimeOfDayMilliseconds() {
  return static_cast<std::uint32_t>((clockAtStart_ + GameTime()) % MillisecondsPerDay);
}

void HostConsole::Delay(std::uint16_t ms) {
  if (Sharing()) SharedCall();
  if (ms == 0) return;
  pauseEnd_ = GameTime() + ms;
  if (Rerunning() && FastTo(pauseEnd_)) return;
  phase_ = Phase::Pausing;
  if (!Sharing()) {
    WaitUntil(delays_.Deadline(Now(), ms), false);
  } else {
    HoldUntilComplete(pauseEnd_, SharedPauseDeadline(ms));
  }
  phase_ = Phase::Running;
  AdvanceClock(pauseEnd_);
}

std::optional<Nanoseconds> HostConsole::SharedPauseDeadline(std::uint16_t ms) {
  // The first pause after a jump counts from when its start was due on the shared clock,
  // as long as that is only a little while ago. Catching up, nothing is waited for.
  const Nanoseconds now = Now();
  const Nanoseconds start =
      restarted_ ? std::clamp(shared_->DueAt(GameTime()), now - DelaySchedule::CatchUpLimit, now) : now;
  restarted_ = false;
  if (shared_->CatchingUp(now, GameTime())) return std::nullopt;
  return delays_.Deadline(start, ms);
}

std::optional<Nanoseconds> HostConsole::SharedJumpDeadline(std::uint64_t next) {
  // When the input is due on the shared clock (no later than the jump's length from now),
  // so that both games reach it together and keep to real time.
  const Nanoseconds now = Now();
  if (shared_->CatchingUp(now, GameTime())) return std::nullopt;
  const auto gap = static_cast<Nanoseconds>(next - GameTime()) * NanosecondsPerMillisecond;
  return std::clamp(shared_->DueAt(next), now, now + gap);
}

void HostConsole::SharedCall() {
  shared_->ConsoleCalled(GameTime(), screen_);
  if (timelinesPredicted && states_ != nullptr && GameTime() <= shared_->ConfirmedTo())
    states_->MayKeep(GameTime());
}

bool HostConsole::SharedComplete(std::uint64_t time) const {
  return shared_->CompleteTo() >= time;
}

void HostConsole::SharedServe() {
  shared_->Serve(Here(), timeline_);
  if (!timelinesPredicted) return;
  if (const std::optional<std::uint64_t> corrected = shared_->TakeCorrection()) GoBack(*corrected);
}

void HostConsole::GoBack(std::uint64_t time) {
  // (The state restored is the console's too: what it is to play again to goes with it.)
  rerunTo_ = GameTime();
  if (states_ != nullptr) states_->Restore(time);
  RestartGame();
}

void HostConsole::RestartGame() {
  timeline_.Restart();
  ClearKeys();
  phase_ = Phase::Running;
  pauseEnd_ = 0;
  shared_->Restarted(timeline_);
  PALETKI_THROW(GameRestarted{});
}

bool HostConsole::FastTo(std::uint64_t time) {
  if (time <= *rerunTo_) {
    AdvanceClock(time);
    return true;
  }
  EndRerun();
  return false;
}

bool HostConsole::FastToNextInput() {
  const std::optional<std::uint64_t> next = timeline_.NextTime();
  if (next && FastTo(*next)) return true;
  EndRerun();
  return false;
}

void HostConsole::EndRerun() {
  if (!rerunTo_) return;
  rerunTo_.reset();
  // The first pause from here counts from when it was due on the shared clock, and the
  // screen, drawn anew, is shown whole.
  restarted_ = true;
  redisplay_ = true;
}

Nanoseconds HostConsole::SharedWake(bool ready, std::optional<Nanoseconds> deadline) {
  return shared_->Waiting(Here(), ready, deadline);
}

void HostConsole::SharedWaitOver() {
  shared_->WaitOver();
}

bool HostConsole::SharedStopped() const {
  return shared_->Stopped();
}

void HostConsole::SharedGameEnds(int exitCode) {
  shared_->GameEnds(exitCode);
}

void HostConsole::SharedHostEnds(int exitCode) {
  shared_->HostEnds(exitCode);
}

void HostConsole::PollInput(bool polling) {
  if (Sharing()) SharedCall();
  if (Rerunning()) {
    timeline_.DeliverDue();
    if (!polling || InputWaiting() || !timeline_.SpinningPoll()) return;
    if (FastToNextInput()) return;
  }
  Service();
  timeline_.DeliverDue();
  if (!polling || InputWaiting() || !timeline_.SpinningPoll()) return;
  // The game only polls: nothing can change before the next input. Block until it comes,
  // but come back now and then so the game's loop keeps its own rhythm of passes; those
  // passes change nothing, and the clock stays.
  delays_.Restart();
  // (A shared timeline's wait for the other side goes on until the input comes: its notice
  // is due only after a while.)
  if (timeline_.Empty()) BlockForInput(Sharing() ? Never : Now() + LongestBlock);
  if (!timeline_.Empty()) JumpToNextInput();
}

void HostConsole::WaitForInput() {
  if (Rerunning() && FastToNextInput()) return;
  delays_.Restart();
  if (timeline_.Empty()) BlockForInput(Never);
  JumpToNextInput();
}

void HostConsole::BlockForInput(Nanoseconds deadline) {
  if (Replaying()) HoldAtReplayEnd();
  phase_ = Phase::Blocked;
  WaitUntil(deadline, true);
  phase_ = Phase::Running;
}

void HostConsole::JumpToNextInput() {
  std::uint64_t next = *timeline_.NextTime();
  if (Replaying()) {
    // The wait takes as long as it did when it was recorded.
    const auto gap = static_cast<Nanoseconds>(next - GameTime()) * NanosecondsPerMillisecond;
    WaitUntil(*clockMovedAt_ + gap, false);
  } else if (Sharing() && !timelinesPredicted) {
    HoldUntilComplete(next, SharedJumpDeadline(next));
  } else if (Sharing()) {
    // While it holds, an input of the other side may come that goes before the one held
    // for (a timeline that predicts): the clock goes to that one.
    for (std::uint64_t held = next;; held = next) {
      HoldUntilComplete(held, SharedJumpDeadline(held));
      next = timeline_.NextTime().value_or(held);
      if (next == held) break;
    }
  }
  restarted_ = true;
  AdvanceClock(next);
}

void HostConsole::HoldUntilComplete(std::uint64_t time, std::optional<Nanoseconds> deadline) {
  if (SharedComplete(time) && (!deadline || Now() >= *deadline)) return;
  Wait(deadline, false, time);
}

void HostConsole::AdvanceClock(std::uint64_t time) {
  if (Replaying() && replayEnd_ && time > *replayEnd_) HoldAtReplayEnd();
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
      // The time the clock would show had it gone on while the game waited: from where it
      // last moved, or on the shared clock.
      const Nanoseconds origin = Sharing()
                                     ? shared_->DueAt(0)
                                     : clockMovedAt_.value_or(Now()) -
                                           static_cast<Nanoseconds>(now) * NanosecondsPerMillisecond;
      const Nanoseconds since = std::max<Nanoseconds>(0, Now() - origin);
      time = std::max(now + 1, static_cast<std::uint64_t>(since / NanosecondsPerMillisecond));
      break;
    }
  }
  lastStamp_ = std::max(time, lastStamp_);
  return lastStamp_;
}

void HostConsole::Take(TimedInput input) {
  input.time = StampTime();
  if (Sharing()) {
    shared_->TakeLocal(input);
  } else {
    timeline_.Add(std::move(input));
  }
}

// In a replay the person's keys do not reach the game: Escape (or Ctrl-Break) ends the
// program, at the console's next service, from within the game's own flow (a page hands
// its keys over while the game is suspended).
void HostConsole::TakeKey(const Keystroke& key) {
  if (Replaying()) {
    if (!key.extended && key.code == EscapeKey) replayInterrupted_ = true;
    return;
  }
  Take(TimedInput{0, false, {key}});
}

void HostConsole::TakeBreak() {
  if (Replaying()) {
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
    if (Replaying() && replayInterrupted_) EndByHost(0);
  }
  keys_.TypeDueRepeats(Now());
  if (Sharing()) SharedServe();
  PresentIfDue(Now());
}

void HostConsole::Wait(std::optional<Nanoseconds> deadline, bool untilInput,
                       std::optional<std::uint64_t> completeTo) {
  bool spareLook = phase_ == Phase::Pausing && lastLook_ && Now() - *lastLook_ < FreshLook;
  for (;;) {
    Service(!spareLook);
    if (Sharing() && SharedStopped()) StopShared();
    if (untilInput && !timeline_.Empty()) break;
    const bool complete = !completeTo || SharedComplete(*completeTo);
    const Nanoseconds now = Now();
    const bool due = !deadline || now >= *deadline;
    if (complete && due) {
      if (spareLook) Service();  // no wait came after all: this pause's look is due now
      break;
    }
    spareLook = false;
    Nanoseconds wake = std::min({NextPresent(Never), now + LongestBlock, keys_.NextRepeat().value_or(Never)});
    if (!due) wake = std::min(wake, *deadline);
    if (Sharing())
      wake = std::min(wake, SharedWake(complete && !untilInput, untilInput ? std::nullopt : deadline));
    wake = std::max(wake, now);
    if (DisplayOpen()) {
      WaitForEvent(wake);
    } else {
      SleepUntil(wake);
    }
  }
  if (Sharing()) SharedWaitOver();
}

void HostConsole::AwaitConfirmed() {
  constexpr Nanoseconds LookAgain = 10 * NanosecondsPerMillisecond;
  while (timelinesPredicted && !SharedStopped() && shared_->ConfirmedTo() < GameTime())
    WaitUntil(Now() + LookAgain, false);
}

void HostConsole::StopShared() {
  PresentIfDue(Now(), true);
  shared_->Stop(GameTime());
  std::abort();  // Stop never returns
}

void HostConsole::PresentIfDue(Nanoseconds now, bool last) {
  if (!DisplayOpen()) return;
  const bool changed = screen_.Version() != presentedVersion_;
  if (changed && !changeSeen_) changeSeen_ = now;
  if (!redisplay_ && !(changed && (last || presents_.Due(now)))) return;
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
