#include "platform/live/LiveConsole.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/live/KeyMapping.h"
#include "platform/live/MonotonicClock.h"
#include "platform/live/Signals.h"

namespace platform::live {
namespace {
constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
}

LiveConsole::LiveConsole(const FrameBuffer& screen) : screen_(screen) {
  TightenTimerSlack();
}

bool LiveConsole::OpenDisplay() {
  if (display_.IsOpen()) return true;
  if (!display_.Open()) return false;
  redisplay_ = true;
  return true;
}

void LiveConsole::Delay(std::uint16_t ms) {
  if (ms == 0) return;
  idle_.Reset();
  WaitUntil(delays_.Deadline(MonotonicNow(), ms), false);
}

std::uint32_t LiveConsole::TimeOfDayMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds = static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<std::uint32_t>(now.tv_nsec / NanosecondsPerMillisecond);
}

void LiveConsole::Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void LiveConsole::EndProgram(int exitCode) {
  std::fflush(stdout);
  std::_Exit(exitCode);
}

void LiveConsole::PollInput(bool polling) {
  Service();
  if (!polling || InputWaiting()) return;
  if (idle_.EmptyPoll(screen_.Version())) {
    // Nothing but polling: sleep on the event queue until something arrives, but come
    // back now and then so the game's loop keeps its own rhythm of passes.
    delays_.Restart();
    WaitUntil(MonotonicNow() + LongestBlock, true);
  }
}

void LiveConsole::WaitForInput() {
  delays_.Restart();
  WaitUntil(Never, true);
}

void LiveConsole::Service() {
  if (TakeInterrupt()) TypeBreak();
  SDL_Event event;
  while (display_.IsOpen() && SDL_PollEvent(&event))
    HandleEvent(event);
  PresentIfDue(MonotonicNow());
}

void LiveConsole::WaitUntil(Nanoseconds deadline, bool untilInput) {
  for (;;) {
    Service();
    if (untilInput && InputWaiting()) return;
    const Nanoseconds now = MonotonicNow();
    if (now >= deadline) return;
    const Nanoseconds wake = std::min({deadline, NextPresent(Never), now + LongestBlock});
    if (display_.IsOpen() && wake - now > EventWaitMargin) {
      // Long enough to block on the event queue: a key, a close or an expose wakes us.
      const auto timeout = static_cast<int>((wake - now - EventWaitMargin) / NanosecondsPerMillisecond);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, std::max(timeout, 1)) != 0) HandleEvent(event);
    } else {
      SleepUntil(wake);
    }
  }
}

void LiveConsole::HandleEvent(const SDL_Event& event) {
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
          redisplay_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const KeyDown key =
          TranslateKeyDown(event.key.keysym.scancode, event.key.keysym.mod, event.key.repeat != 0);
      switch (key.action) {
        case KeyAction::Type:
          TypeKey(key.key);
          break;
        case KeyAction::ToggleFullScreen:
          display_.ToggleFullScreen();
          redisplay_ = true;
          break;
        case KeyAction::CtrlBreak:
          TypeBreak();
          break;
        case KeyAction::Ignore:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const Keystroke& key : TranslateText(event.text.text))
        TypeKey(key);
      break;
    default:
      break;
  }
}

void LiveConsole::PresentIfDue(Nanoseconds now) {
  if (!display_.IsOpen()) return;
  const bool changed = screen_.Version() != display_.PresentedVersion();
  if (changed && !changeSeen_) changeSeen_ = now;
  if (!redisplay_ && !(changed && presents_.Due(now))) return;
  const bool redisplayWhole = redisplay_;
  redisplay_ = false;
  display_.Present(screen_, redisplayWhole);
  const PresentTiming timing{changed ? changeSeen_ : std::nullopt, now, MonotonicNow()};
  changeSeen_.reset();
  presents_.Presented(timing.started, timing.finished);
  if (observer_) observer_(timing);
}

Nanoseconds LiveConsole::NextPresent(Nanoseconds otherwise) const {
  if (!display_.IsOpen()) return otherwise;
  if (redisplay_) return 0;
  if (screen_.Version() == display_.PresentedVersion()) return otherwise;
  return presents_.NextAllowed();
}

}  // namespace platform::live
