#pragma once
// The desktop's one source of events, for whichever console plays on it (the local one, an
// online one): SDL's window, keyboard and game controllers, looked at and waited on as
// sparingly as they allow, on the operating system's clock with its timer slack tightened.
// What the events set off beyond the keys (a close, Ctrl-Break, ...) is the console's.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/FrameBuffer.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/live/LiveControllers.h"
#include "platform/live/LiveDisplay.h"
#include "platform/live/LiveKeyboard.h"

namespace platform::live {

class LiveHost {
 public:
  // What a console makes of each event, after the keyboard and the controllers took theirs.
  class Listener {
   public:
    virtual void EventTaken(const SDL_Event& event, host::HostAction action) = 0;

   protected:
    ~Listener() = default;
  };

  // Until PlayInto the keyboard types nothing (a room's window is open before its game).
  LiveHost();
  LiveHost(const LiveHost&) = delete;
  LiveHost& operator=(const LiveHost&) = delete;

  // Opens the window; false, and why (Problem()), when it cannot.
  bool Open();
  bool IsOpen() const { return display_.IsOpen(); }
  const std::string& Problem() const { return display_.Problem(); }
  LiveDisplay& Display() { return display_; }

  // From now on the keyboard and the controllers type into `keys`, and the controllers are
  // started (without controller support the keyboard alone plays). Once, when the game
  // begins to play.
  void PlayInto(host::HostKeys& keys);

  // Takes in, without waiting, every event that has arrived.
  void TakeEvents(Listener& listener);
  // Blocks until an event arrives or the clock reaches `until`, taking in the event that
  // ended it; it may return early.
  void WaitForEvent(host::Nanoseconds until, Listener& listener);
  // Ends the event wait under way, or the next one, from any thread.
  void Wake();

  // Shows the frame buffer (whole: all of it again); false when nothing could be shown.
  bool Present(const FrameBuffer& screen, bool whole);
  // Whether the window asked for the whole picture again (exposed, resized, switched
  // between full screen and a window) since the last call.
  // What is drawn beside the picture changed: the whole window is to be shown again.
  void RequestRedisplay() { redisplay_ = true; }
  bool TakeRedisplay() {
    const bool asked = redisplay_;
    redisplay_ = false;
    return asked;
  }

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
  void HandleEvent(const SDL_Event& event, Listener& listener);

  // Where the keys go before the game plays.
  class NoKeys final : public host::KeystrokeSink {
   public:
    void TakeKey(const Keystroke&) override {}
    void TakeBreak() override {}
  };

  LiveDisplay display_;
  NoKeys noKeys_;
  host::HostKeys idleKeys_{noKeys_};
  std::optional<LiveKeyboard> keyboard_;
  std::optional<LiveControllers> controllers_;
  std::uint32_t wakeEvent_ = 0;           // SDL's event type of Wake's events
  std::atomic<bool> wakePending_{false};  // one is in SDL's queue, not taken yet
  host::Nanoseconds lastJoystickLook_ = 0;
  host::Nanoseconds lastWindowSystemLook_ = 0;
  bool displayAsked_ = true;  // since SDL last looked at the window system
  bool redisplay_ = false;
};

}  // namespace platform::live
