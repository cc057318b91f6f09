#include "platform/host/HostConsole.h"

#include <algorithm>
#include <limits>

namespace platform::host {
namespace {
constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
}

void HostConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  idle_.Reset();
  WaitUntil(delays_.Deadline(Now(), ms), false);
}

void HostConsole::PollInput(bool polling) {
  Service();
  if (!polling || InputWaiting()) return;
  if (idle_.EmptyPoll(screen_.Version())) {
    // Nothing but polling: block until something arrives, but come back now and then so
    // the game's loop keeps its own rhythm of passes.
    delays_.Restart();
    WaitUntil(Now() + LongestBlock, true);
  }
}

void HostConsole::WaitForInput() {
  delays_.Restart();
  WaitUntil(Never, true);
}

void HostConsole::Service() {
  HandleEvents();
  input_.TypeDueRepeats(Now());
  PresentIfDue(Now());
}

void HostConsole::WaitUntil(Nanoseconds deadline, bool untilInput) {
  for (;;) {
    Service();
    if (untilInput && InputWaiting()) return;
    const Nanoseconds now = Now();
    if (now >= deadline) return;
    const Nanoseconds wake =
        std::min({deadline, NextPresent(Never), now + LongestBlock, input_.NextRepeat().value_or(Never)});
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
