#include "platform/web/WebConsole.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/web/PageImports.h"

namespace platform::web {
namespace {
constexpr double NanosecondsPerMillisecondDouble = 1e6;
}

WebConsole::WebConsole(const FrameBuffer& screen, std::optional<std::uint32_t> clockAtStart)
    : HostConsole(screen, clockAtStart.value_or(static_cast<std::uint32_t>(paletki_time_of_day()))),
      resumedAt_(Now()) {}

host::Nanoseconds WebConsole::Now() {
  return static_cast<host::Nanoseconds>(std::llround(emscripten_get_now() * NanosecondsPerMillisecondDouble));
}

bool WebConsole::OpenDisplay() {
  // The canvas is there from the start; the first present shows all of it.
  RequestRedisplay();
  return true;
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
  return HandleKeyDown(key, Keys(), Now());
}

void WebConsole::KeyWentUp(std::string_view code) {
  HandleKeyUp(code, Keys());
}

void WebConsole::HandleEvents() {
  const host::Nanoseconds now = Now();
  if (now - resumedAt_ > LongestRun) Suspend(now, false);
}

void WebConsole::WaitForEvent(host::Nanoseconds until) {
  // `until` is no later than a held key's next repeat.
  Suspend(until, true);
}

void WebConsole::SleepUntil(host::Nanoseconds deadline) {
  Suspend(deadline, false);
}

bool WebConsole::ShowPicture(const FrameBuffer&, bool) {
  paletki_show_picture();
  return true;
}

void WebConsole::ReplayOver(std::uint64_t gameTime) {
  paletki_replay_over(static_cast<double>(gameTime));
}

void WebConsole::Suspend(std::optional<host::Nanoseconds> wakeAt, bool wakeOnKey) {
  paletki_wait(wakeAt ? static_cast<double>(*wakeAt) / NanosecondsPerMillisecondDouble : -1.0,
               wakeOnKey ? 1 : 0);
  resumedAt_ = Now();
}

}  // namespace platform::web
