#pragma once
// The console of the real game: SDL's window and keyboard, the host's clock, stdout. It
// keeps the picture and the keys live wherever the game waits (pauses, key waits, polling),
// presents at most once per display refresh, and blocks instead of spinning while the game
// merely polls for a key.
#include <SDL.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/Console.h"
#include "platform/FrameBuffer.h"
#include "platform/live/DelaySchedule.h"
#include "platform/live/IdlePolling.h"
#include "platform/live/LiveDisplay.h"
#include "platform/live/PresentSchedule.h"

namespace platform::live {

// One present, for measuring how soon drawing reaches the screen.
struct PresentTiming {
  std::optional<Nanoseconds> changeSeen;  // when the console first saw the drawing it shows
  Nanoseconds started = 0;
  Nanoseconds finished = 0;
};

class LiveConsole : public Console {
 public:
  explicit LiveConsole(const FrameBuffer& screen);

  // Called after every present (benchmarks).
  void SetPresentObserver(std::function<void(const PresentTiming&)> observer) {
    observer_ = std::move(observer);
  }

  bool OpenDisplay() override;
  void Delay(std::uint16_t ms) override;
  std::uint32_t TimeOfDayMilliseconds() override;
  void Write(std::string_view text) override;
  [[noreturn]] void EndProgram(int exitCode) override;

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

 private:
  // Longest single block on the event queue: SIGINT does not wake SDL's wait, so the
  // console looks at it at least this often.
  static constexpr Nanoseconds LongestBlock = 100 * NanosecondsPerMillisecond;
  // The last stretch of every wait is slept on the clock alone: SDL's event wait counts
  // whole milliseconds and may wake late.
  static constexpr Nanoseconds EventWaitMargin = 5 * NanosecondsPerMillisecond;

  // Handles the events and signals that have arrived, and presents when it is time.
  void Service();
  // Services until `deadline`, sleeping in between; with untilInput, also returns as soon
  // as a key or Ctrl-Break is waiting.
  void WaitUntil(Nanoseconds deadline, bool untilInput);
  void HandleEvent(const SDL_Event& event);
  void PresentIfDue(Nanoseconds now);
  // When the picture next needs a present, or `otherwise` when nothing is pending.
  Nanoseconds NextPresent(Nanoseconds otherwise) const;

  const FrameBuffer& screen_;
  LiveDisplay display_;
  DelaySchedule delays_;
  PresentSchedule presents_;
  IdlePolling idle_;
  bool redisplay_ = false;  // the window needs the picture again (expose, resize, restore)
  std::optional<Nanoseconds> changeSeen_;
  std::function<void(const PresentTiming&)> observer_;
};

}  // namespace platform::live
