#include "platform/live/LiveConsole.h"

#include <cstdio>

#include "platform/live/WindowEvents.h"

#include "platform/posix/MonotonicClock.h"
#include "platform/posix/Process.h"
#include "platform/posix/Signals.h"
#include "platform/posix/TimeOfDay.h"

namespace platform::live {

// The time of day is read once: the game reads it as this plus the game time, as a replay
// of its timeline does.
LiveConsole::LiveConsole(const FrameBuffer& screen)
    : HostConsole(screen, posix::LocalTimeOfDayMilliseconds()) {}

bool LiveConsole::OpenDisplay() {
  if (playing_) return true;
  // (A room's window is open already.)
  if (!host_.Open()) {
    // The game says only that its graphics did not start; this line says why.
    std::fprintf(stderr, "paletki: %s\n", host_.Problem().c_str());
    return false;
  }
  host_.PlayInto(Keys());
  playing_ = true;
  RequestRedisplay();
  return true;
}

void LiveConsole::Write(std::string_view text) {
  posix::WriteStandardOutput(text);
}

void LiveConsole::EndProgram(int exitCode) {
  EndShared(exitCode);
  posix::EndProcess(exitCode);
}

host::Nanoseconds LiveConsole::Now() {
  return posix::MonotonicNow();
}

void LiveConsole::HandleEvents() {
  if (posix::TakeInterrupt()) TakeBreak();
  if (posix::TakeTermination()) EndByHost(0);
  // (Only a program that defers SIGQUIT, to say goodbye first, hears of it here.)
  if (posix::TakeQuit()) EndByHost(posix::QuitExitCode);
  host_.TakeEvents(*this);
  if (host_.TakeRedisplay()) RequestRedisplay();
}

void LiveConsole::WaitForEvent(host::Nanoseconds until) {
  host_.WaitForEvent(until, *this);
  if (host_.TakeRedisplay()) RequestRedisplay();
}

void LiveConsole::SleepUntil(host::Nanoseconds deadline) {
  posix::SleepUntil(deadline);
}

bool LiveConsole::ShowPicture(const FrameBuffer& screen, bool whole) {
  if (!host_.Present(screen, whole)) return false;
  PictureShown();
  return true;
}

void LiveConsole::ReplayOver(std::uint64_t gameTime) {
  std::fprintf(stderr,
               "paletki: the replay is over at game time %llu ms; Escape or closing the window ends it\n",
               static_cast<unsigned long long>(gameTime));
}

void LiveConsole::EventTaken(const SDL_Event& event, host::HostAction) {
  if (AsksToClose(event)) EndByHost(0);
}

}  // namespace platform::live
