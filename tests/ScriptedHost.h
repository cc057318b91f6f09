#pragma once
// The real game on the shared host console (HostConsole: its waits, pacing and key repeats)
// with the live host's keyboard, on a clock that moves only when the console waits. The
// test's actions happen at their times: SDL key events handed to the live keyboard, or
// whatever else a test hands the host's keys (game controllers through a host's adapter,
// tests/ControllerAdapters.h). The run stops at `end`.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SdlKeyEvents.h"
#include "platform/FrameBuffer.h"
#include "platform/VirtualConsole.h"
#include "platform/host/HostConsole.h"
#include "platform/live/LiveKeyboard.h"

namespace scripted_host {

using platform::host::Nanoseconds;

inline constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

class ScriptedHost : public platform::host::HostConsole {
 public:
  // dayStart: the time of day at the start, ms.
  ScriptedHost(const platform::FrameBuffer& screen, Nanoseconds endTime,
               std::uint32_t dayStart = 12 * 3600 * 1000)
      : HostConsole(screen, dayStart), end(endTime) {}

  Nanoseconds clock = 0;
  Nanoseconds end;
  // How far the clock moves at every look at it: the game's own time between its waits, in
  // which keys come too.
  Nanoseconds runningCost = 0;
  platform::live::LiveKeyboard keyboard{Keys()};
  // Where a test's own adapters hand what goes down and up.
  using HostConsole::Keys;
  // Ctrl-Break as a host takes it; and a picture shown now, as a page shows the screen at its
  // next animation frame, also after the game has ended.
  using HostConsole::PictureShown;
  using HostConsole::TakeBreak;

  // Runs `action` when the clock reaches `time` (actions of one time in the order given).
  void At(Nanoseconds time, std::function<void()> action) { actions_.emplace(time, std::move(action)); }

  // SDL key events, as the window system sends them now.
  void Send(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events)
      keyboard.Handle(event, clock);
  }
  // A key pressed and let go at `time` (with its text, if it types one).
  void Tap(Nanoseconds time, SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN,
           const char* text = nullptr) {
    At(time, [this, scancode, symbol, text] {
      Send({sdl_events::KeyDown(scancode, symbol)});
      if (text) Send({sdl_events::Text(text)});
      Send({sdl_events::KeyUp(scancode, symbol)});
    });
  }

  bool OpenDisplay() override {
    RequestRedisplay();
    return true;
  }
  void Write(std::string_view text) override { output.append(text); }
  [[noreturn]] void EndProgram(int exitCode) override { throw platform::ProgramEnded{exitCode}; }

  std::string output;

 protected:
  Nanoseconds Now() override {
    clock += runningCost;
    return clock;
  }
  void HandleEvents() override {
    while (!actions_.empty() && actions_.begin()->first <= clock) {
      const auto action = actions_.begin()->second;
      actions_.erase(actions_.begin());
      action();
    }
  }
  bool DisplayOpen() const override { return true; }
  void WaitForEvent(Nanoseconds until) override {
    if (!actions_.empty()) until = std::min(until, actions_.begin()->first);
    Advance(until);
    HandleEvents();
  }
  void SleepUntil(Nanoseconds deadline) override { Advance(deadline); }
  bool ShowPicture(const platform::FrameBuffer&, bool) override {
    PictureShown();
    return true;
  }

 private:
  void Advance(Nanoseconds time) {
    if (time > end) {
      clock = end;
      throw platform::RunStopped{platform::RunStopped::Reason::EndReached,
                                 static_cast<std::uint64_t>(end / Ms)};
    }
    clock = std::max(clock, time);
  }

  std::multimap<Nanoseconds, std::function<void()>> actions_;
};

}  // namespace scripted_host
