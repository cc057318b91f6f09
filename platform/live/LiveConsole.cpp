#include "platform/live/LiveConsole.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/live/MonotonicClock.h"
#include "platform/live/Signals.h"

namespace platform::live {

LiveConsole::LiveConsole(const FrameBuffer& screen) : HostConsole(screen) {
  TightenTimerSlack();
}

bool LiveConsole::OpenDisplay() {
  if (display_.IsOpen()) return true;
  if (!display_.Open()) return false;
  // Without controller support the keyboard alone plays.
  controllers_.Start();
  RequestRedisplay();
  return true;
}

std::uint32_t LiveConsole::TimeOfDayMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds = static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<std::uint32_t>(now.tv_nsec / host::NanosecondsPerMillisecond);
}

void LiveConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void LiveConsole::EndProgram(int exitCode) {
  std::fflush(stdout);
  std::_Exit(exitCode);
}

host::Nanoseconds LiveConsole::Now() {
  return MonotonicNow();
}

void LiveConsole::HandleEvents() {
  if (TakeInterrupt()) TypeBreak();
  SDL_Event event;
  while (display_.IsOpen() && SDL_PollEvent(&event))
    HandleEvent(event);
}

void LiveConsole::WaitForEvent(host::Nanoseconds until) {
  const host::Nanoseconds now = MonotonicNow();
  if (SDL_NumJoysticks() > 0) {
    // SDL sees a joystick's changes only when its events are pumped, so with one plugged in
    // its own event wait wakes every millisecond. Looking now and then costs far less.
    live::SleepUntil(std::min(until, now + JoystickLookInterval));
    return;
  }
  if (until - now <= EventWaitMargin) {
    live::SleepUntil(until);
    return;
  }
  // Long enough to block on the event queue: a key, a close or an expose wakes us.
  const auto timeout = static_cast<int>((until - now - EventWaitMargin) / host::NanosecondsPerMillisecond);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeout, 1)) != 0) HandleEvent(event);
}

void LiveConsole::SleepUntil(host::Nanoseconds deadline) {
  live::SleepUntil(deadline);
}

void LiveConsole::HandleEvent(const SDL_Event& event) {
  // Every event goes to the keyboard, which also needs to know what came between a key
  // and its text.
  const host::Nanoseconds now = MonotonicNow();
  if (keyboard_.Handle(event, now) == host::HostAction::ToggleFullScreen) {
    display_.ToggleFullScreen();
    RequestRedisplay();
  }
  controllers_.Handle(event, now);
  switch (event.type) {
    case SDL_QUIT:
      EndProgram(0);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          EndProgram(0);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RequestRedisplay();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace platform::live
