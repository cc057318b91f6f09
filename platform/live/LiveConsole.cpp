#include "platform/live/LiveConsole.h"

#include <algorithm>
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
    : HostConsole(screen, posix::LocalTimeOfDayMilliseconds()) {
  posix::TightenTimerSlack();
}

bool LiveConsole::OpenDisplay() {
  if (display_.IsOpen()) return true;
  if (!display_.Open()) {
    // The game says only that its graphics did not start; this line says why.
    std::fprintf(stderr, "paletki: %s\n", display_.Problem().c_str());
    return false;
  }
  // Without controller support the keyboard alone plays. SDL does not read the joysticks
  // at each pump of its events: HandleEvents does, as often as they matter.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  controllers_.Start();
  RequestRedisplay();
  return true;
}

void LiveConsole::Write(std::string_view text) {
  posix::WriteStandardOutput(text);
}

void LiveConsole::EndProgram(int exitCode) {
  posix::EndProcess(exitCode);
}

host::Nanoseconds LiveConsole::Now() {
  return posix::MonotonicNow();
}

void LiveConsole::HandleEvents() {
  if (posix::TakeInterrupt()) TakeBreak();
  if (posix::TakeTermination()) EndByHost(0);
  if (!display_.IsOpen()) return;
  // The window system's events first, then the joysticks', in the order SDL's own pump
  // takes them; then the queue (also what other threads pushed), without pumping again.
  const host::Nanoseconds now = posix::MonotonicNow();
  if (displayAsked_ || now - lastWindowSystemLook_ >= WindowSystemLookInterval ||
      !display_.WindowSystemQuiet()) {
    SDL_PumpEvents();
    lastWindowSystemLook_ = now;
    displayAsked_ = false;
  }
  UpdateJoysticks(now);
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(event);
}

void LiveConsole::UpdateJoysticks(host::Nanoseconds now) {
  if (SDL_NumJoysticks() == 0 && now - lastJoystickLook_ < JoystickArrivalLookInterval) return;
  SDL_JoystickUpdate();
  lastJoystickLook_ = now;
}

void LiveConsole::WaitForEvent(host::Nanoseconds until) {
  const host::Nanoseconds now = posix::MonotonicNow();
  if (SDL_NumJoysticks() > 0) {
    // SDL sees a joystick's changes only when its events are pumped, so with one plugged in
    // its own event wait wakes every millisecond. Looking now and then costs far less.
    posix::SleepUntil(std::min(until, now + JoystickLookInterval));
    return;
  }
  if (until - now <= EventWaitMargin) {
    posix::SleepUntil(until);
    return;
  }
  // Long enough to block on the event queue: a key, a close or an expose wakes us.
  const auto timeout = static_cast<int>((until - now - EventWaitMargin) / host::NanosecondsPerMillisecond);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeout, 1)) != 0) HandleEvent(event);
}

void LiveConsole::SleepUntil(host::Nanoseconds deadline) {
  posix::SleepUntil(deadline);
}

bool LiveConsole::ShowPicture(const FrameBuffer& screen, bool whole) {
  displayAsked_ = true;
  if (!display_.Present(screen, whole)) return false;
  PictureShown();
  return true;
}

void LiveConsole::ReplayOver(std::uint64_t gameTime) {
  std::fprintf(stderr,
               "paletki: the replay is over at game time %llu ms; Escape or closing the window ends it\n",
               static_cast<unsigned long long>(gameTime));
}

void LiveConsole::HandleEvent(const SDL_Event& event) {
  // What an event sets off may ask the display something.
  displayAsked_ = true;
  // Every event goes to the keyboard, which also needs to know what came between a key
  // and its text.
  const host::Nanoseconds now = posix::MonotonicNow();
  if (keyboard_.Handle(event, now) == host::HostAction::ToggleFullScreen) {
    display_.ToggleFullScreen();
    RequestRedisplay();
  }
  controllers_.Handle(event, now);
  if (AsksToClose(event)) EndByHost(0);
  if (AsksForRedisplay(event)) RequestRedisplay();
}

}  // namespace platform::live
