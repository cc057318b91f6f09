#pragma once
// The console of the game in a browser page. The game is written as blocking procedures, so
// wherever it waits (pauses, key waits, polling with nothing to do) the console suspends it
// through the page's one waiting import; keys arrive from the page's key events while it is
// suspended, and the page presents the frame buffer from its animation frames. Pauses keep
// the live host's deadline schedule, so coarse browser timers do not stretch the game.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Console.h"
#include "platform/FrameBuffer.h"
#include "platform/live/DelaySchedule.h"
#include "platform/live/IdlePolling.h"
#include "platform/live/MonotonicClock.h"
#include "platform/web/BrowserKeys.h"
#include "platform/web/Typematic.h"

namespace platform::web {

class WebConsole : public Console {
 public:
  // fixedClock: a time of day (ms since midnight) that stands still, for tests.
  WebConsole(const FrameBuffer& screen, std::optional<std::uint32_t> fixedClock);

  bool OpenDisplay() override { return true; }
  void Delay(std::uint16_t ms) override;
  std::uint32_t TimeOfDayMilliseconds() override;
  void Write(std::string_view text) override;
  [[noreturn]] void EndProgram(int exitCode) override;

  // From the page's key events, while the game is suspended.
  KeyAction KeyWentDown(const BrowserKey& key);
  void KeyWentUp(std::string_view code);
  void KeysReleased() { typematic_.ReleasedAll(); }
  // True when the game waits for a key and one is there.
  bool ShouldWake() const { return waitingForInput_ && InputWaiting(); }

  const FrameBuffer& Screen() const { return screen_; }

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

 private:
  // Longest suspension while the game merely polls: it then goes on with its own loop.
  static constexpr Nanoseconds LongestIdleWait = 100 * NanosecondsPerMillisecond;
  // Longest stretch the game runs without giving the page its turn (key events, pictures).
  static constexpr Nanoseconds LongestRun = 10 * NanosecondsPerMillisecond;

  static Nanoseconds Now();
  // Suspends until `deadline`; with untilInput, also returns as soon as a key is waiting.
  void WaitUntil(Nanoseconds deadline, bool untilInput);
  void Suspend(std::optional<Nanoseconds> wakeAt, bool untilInput);
  // Gives the page its turn when the game has run long without waiting.
  void KeepPageLive();
  void TypeDueRepeats();

  const FrameBuffer& screen_;
  std::optional<std::uint32_t> fixedClock_;
  live::DelaySchedule delays_;
  live::IdlePolling idle_;
  Typematic typematic_;
  Nanoseconds resumedAt_;
  bool waitingForInput_ = false;
};

}  // namespace platform::web
