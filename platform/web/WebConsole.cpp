#include "platform/web/WebConsole.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/web/PageImports.h"

namespace platform::web {
namespace {
constexpr double NanosecondsPerMillisecondDouble = 1e6;
}

WebConsole::WebConsole(const FrameBuffer& screen, std::optional<std::uint32_t> fixedClock)
    : screen_(screen), fixedClock_(fixedClock), resumedAt_(Now()) {}

Nanoseconds WebConsole::Now() {
  return static_cast<Nanoseconds>(std::llround(emscripten_get_now() * NanosecondsPerMillisecondDouble));
}

void WebConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  idle_.Reset();
  WaitUntil(delays_.Deadline(Now(), ms), false);
}

std::uint32_t WebConsole::TimeOfDayMilliseconds() {
  if (fixedClock_) return *fixedClock_;
  return static_cast<std::uint32_t>(paletki_time_of_day());
}

void WebConsole::Write(std::string_view text) {
  paletki_write(text.data(), static_cast<int>(text.size()));
}

void WebConsole::EndProgram(int exitCode) {
  paletki_ended(exitCode);
  // The program is over: the game stays suspended for good, its last picture on the page.
  for (;;)
    Suspend(std::nullopt, false);
}

KeyAction WebConsole::KeyWentDown(const BrowserKey& key) {
  const KeyDown down = TranslateKeyDown(key);
  if (down.action == KeyAction::Held) return down.action;
  const bool types = down.action == KeyAction::Type;
  typematic_.Pressed(key.code, types ? std::optional<Keystroke>(down.key) : std::nullopt, Now());
  if (types) TypeKey(down.key);
  if (down.action == KeyAction::CtrlBreak) TypeBreak();
  return down.action;
}

void WebConsole::KeyWentUp(std::string_view code) {
  typematic_.Released(code);
}

void WebConsole::PollInput(bool polling) {
  TypeDueRepeats();
  if (!polling || InputWaiting()) {
    KeepPageLive();
    return;
  }
  if (idle_.EmptyPoll(screen_.Version())) {
    // Nothing but polling: suspend until a key comes, but come back now and then so the
    // game's loop keeps its own rhythm of passes.
    delays_.Restart();
    WaitUntil(Now() + LongestIdleWait, true);
  } else {
    KeepPageLive();
  }
}

void WebConsole::WaitForInput() {
  delays_.Restart();
  WaitUntil(std::numeric_limits<Nanoseconds>::max(), true);
}

void WebConsole::WaitUntil(Nanoseconds deadline, bool untilInput) {
  for (;;) {
    TypeDueRepeats();
    if (untilInput && InputWaiting()) return;
    const Nanoseconds now = Now();
    if (now >= deadline) {
      KeepPageLive();
      return;
    }
    std::optional<Nanoseconds> wakeAt;
    if (deadline != std::numeric_limits<Nanoseconds>::max()) wakeAt = deadline;
    // A held key's next repeat only matters to a game that waits for keys.
    if (const auto repeat = typematic_.NextRepeat(); untilInput && repeat) {
      wakeAt = wakeAt ? std::min(*wakeAt, *repeat) : *repeat;
    }
    Suspend(wakeAt, untilInput);
  }
}

void WebConsole::Suspend(std::optional<Nanoseconds> wakeAt, bool untilInput) {
  waitingForInput_ = untilInput;
  paletki_wait(wakeAt ? static_cast<double>(*wakeAt) / NanosecondsPerMillisecondDouble : -1.0,
               untilInput ? 1 : 0);
  waitingForInput_ = false;
  resumedAt_ = Now();
}

void WebConsole::KeepPageLive() {
  const Nanoseconds now = Now();
  if (now - resumedAt_ > LongestRun) Suspend(now, false);
}

void WebConsole::TypeDueRepeats() {
  typematic_.TakeDue(Now(), [this](const Keystroke& key) { TypeKey(key); });
}

}  // namespace platform::web
