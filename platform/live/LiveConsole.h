#pragma once
// The console of the real game: SDL's window, keyboard and game controllers, and the
// operating system's clock, signals and stdout (platform/posix/). The waiting, pacing,
// presenting and key repeats are HostConsole's; this supplies its hooks.
#include <SDL.h>

#include "platform/FrameBuffer.h"
#include "platform/host/HostConsole.h"
#include "platform/live/LiveControllers.h"
#include "platform/live/LiveDisplay.h"
#include "platform/live/LiveKeyboard.h"

namespace platform::live {

class LiveConsole : public host::HostConsole {
 public:
  explicit LiveConsole(const FrameBuffer& screen);

  bool OpenDisplay() override;
  void Write(std::string_view text) override;
  [[noreturn]] void EndProgram(int exitCode) override;

  // How the picture is scaled (the largest 4:3 area by default), from the next present on.
  void SetScaling(host::Scaling scaling) { display_.SetScaling(scaling); }

 protected:
  host::Nanoseconds Now() override;
  void HandleEvents() override;
  bool DisplayOpen() const override { return display_.IsOpen(); }
  void WaitForEvent(host::Nanoseconds until) override;
  void SleepUntil(host::Nanoseconds deadline) override;
  bool ShowPicture(const FrameBuffer& screen, bool whole) override;
  void ReplayOver(std::uint64_t gameTime) override;

 private:
  // The last stretch of every wait is slept on the clock alone: SDL's event wait counts
  // whole milliseconds and may wake late.
  static constexpr host::Nanoseconds EventWaitMargin = 5 * host::NanosecondsPerMillisecond;
  // How often a wait looks for events while a joystick is plugged in: about as soon as a
  // key or a button can matter, well within one present interval.
  static constexpr host::Nanoseconds JoystickLookInterval = 4 * host::NanosecondsPerMillisecond;
  // How often SDL looks for a joystick arriving while none is plugged in: soon enough for a
  // person plugging one in.
  static constexpr host::Nanoseconds JoystickArrivalLookInterval = 100 * host::NanosecondsPerMillisecond;

  // SDL's look at the window system reads its connection four times, even when nothing came;
  // where the display can tell that nothing did (LiveDisplay::WindowSystemQuiet), it is
  // spared, but at least this often, for what SDL does on its own timers (a focus change it
  // holds back, the screen saver), and after anything was asked of the display.
  static constexpr host::Nanoseconds WindowSystemLookInterval = 4 * host::NanosecondsPerMillisecond;

  // SDL's joysticks, read when its events are taken in: at every look while one is plugged
  // in, and while none is, a look for one arriving every JoystickArrivalLookInterval, not at
  // every look (two system calls and more each, in each of the disc grid's 1 ms pauses).
  void UpdateJoysticks(host::Nanoseconds now);
  void HandleEvent(const SDL_Event& event);

  LiveDisplay display_;
  LiveKeyboard keyboard_{Keys()};
  LiveControllers controllers_{Keys()};
  host::Nanoseconds lastJoystickLook_ = 0;
  host::Nanoseconds lastWindowSystemLook_ = 0;
  bool displayAsked_ = true;  // since SDL last looked at the window system
};

}  // namespace platform::live
