#include "platform/web/WebConsole.h"

#include "platform/web/PageImports.h"

namespace platform::web {

WebConsole::WebConsole(const FrameBuffer& screen, std::optional<std::uint32_t> clockAtStart, bool keysFromStart)
    : HostConsole(screen, clockAtStart.value_or(static_cast<std::uint32_t>(paletki_time_of_day()))) {
  if (keysFromStart) PlayKeys();
}

bool WebConsole::OpenDisplay() {
  // The canvas is there from the start; the first present shows all of it.
  RequestRedisplay();
  return true;
}

void WebConsole::Write(std::string_view text) {
  PageHost::Write(text);
}

void WebConsole::EndProgram(int exitCode) {
  EndShared(exitCode);
  paletki_ended(exitCode);
  page_.SuspendForGood();
}

void WebConsole::WaitForEvent(host::Nanoseconds until) {
  // `until` is no later than a held key's next repeat.
  page_.Suspend(until, true);
}

void WebConsole::SleepUntil(host::Nanoseconds deadline) {
  page_.Suspend(deadline, false);
}

bool WebConsole::ShowPicture(const FrameBuffer&, bool) {
  PageHost::ShowPicture();
  return true;
}

void WebConsole::ReplayOver(std::uint64_t gameTime) {
  paletki_replay_over(static_cast<double>(gameTime));
}

}  // namespace platform::web
