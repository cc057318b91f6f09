#pragma once
// The console of a real host, whatever shows its picture and delivers its keys: it keeps
// the picture and the keys live wherever the game waits (pauses, key waits, polling), ends
// each pause on its deadline (DelaySchedule), hands the picture over at most once per
// present interval but never leaves a change unshown while it blocks (PresentSchedule),
// and blocks instead of spinning while the game merely polls for a key (IdlePolling).
// Held keys repeat at the PC's rate wherever the game waits (HostKeys).
//
// A host derives from it and supplies, besides Console's OpenDisplay (which calls
// RequestRedisplay once the display is up), TimeOfDayMilliseconds, Write and EndProgram,
// the hooks below. None of them may call back into the game.
#include <functional>
#include <optional>
#include <utility>

#include "platform/Console.h"
#include "platform/FrameBuffer.h"
#include "platform/host/DelaySchedule.h"
#include "platform/host/HostKeys.h"
#include "platform/host/IdlePolling.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PresentSchedule.h"

namespace platform::host {

// One present, for measuring how soon drawing reaches the screen.
struct PresentTiming {
  std::optional<Nanoseconds> changeSeen;  // when the console first saw the drawing it shows
  Nanoseconds started = 0;
  Nanoseconds finished = 0;
};

class HostConsole : public Console {
 public:
  // Longest single block: the game's polling loops keep a rhythm of passes, and a host
  // may have input that its event wait does not wake for (the terminal's signals).
  static constexpr Nanoseconds LongestBlock = 100 * NanosecondsPerMillisecond;

  explicit HostConsole(const FrameBuffer& screen) : screen_(screen) {}

  // Called after every present (benchmarks).
  void SetPresentObserver(std::function<void(const PresentTiming&)> observer) {
    observer_ = std::move(observer);
  }

  void Delay(std::uint16_t ms) override;

  // The frame buffer this console shows.
  const FrameBuffer& Frame() const { return screen_; }

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

  // The host's keyboard and controllers: the hooks report to it what goes down and up, and
  // the console types the repeats of held keys when they are due, waking for them.
  HostKeys& Input() { return input_; }

  // The whole picture is to be shown again at the next chance (the window was exposed,
  // resized, restored or switched between full screen and a window), changed or not.
  void RequestRedisplay() { redisplay_ = true; }

  // --- What a host supplies ---

  // Its steady clock.
  virtual Nanoseconds Now() = 0;
  // Takes in, without waiting, everything that has arrived: keys and controller inputs
  // going down and up (Input()), text without a key (TypeKey), Ctrl-Break (TypeBreak), an
  // output that needs the picture again (RequestRedisplay), a request to close (EndProgram).
  virtual void HandleEvents() = 0;
  // Whether the picture is being shown; without a display nothing is presented and the
  // console sleeps instead of waiting for events.
  virtual bool DisplayOpen() const = 0;
  // Blocks until an event arrives or the clock reaches `until`, and takes in what arrived
  // as HandleEvents does. It may return early; the console looks again and calls it anew.
  // While it blocks, a host that presents asynchronously shows what ShowPicture handed it.
  virtual void WaitForEvent(Nanoseconds until) = 0;
  // Without a display: sleeps until the clock reaches `deadline`; it may return early.
  virtual void SleepUntil(Nanoseconds deadline) = 0;
  // The picture changed since the last present, or (whole) all of it is to be shown again:
  // show `screen` now, or note it and show it at the host's own next chance (an animation
  // frame), as long as that comes while the console blocks. False when nothing could be
  // taken now: the console asks again at the next allowed present.
  virtual bool ShowPicture(const FrameBuffer& screen, bool whole) = 0;

 private:
  // Takes in the events that have arrived, and presents when it is time.
  void Service();
  // Services until `deadline`, waiting in between; with untilInput, also returns as soon
  // as a key or Ctrl-Break is waiting.
  void WaitUntil(Nanoseconds deadline, bool untilInput);
  void PresentIfDue(Nanoseconds now);
  // When the picture next needs a present, or `otherwise` when nothing is pending.
  Nanoseconds NextPresent(Nanoseconds otherwise) const;

  const FrameBuffer& screen_;
  HostKeys input_{*this};
  DelaySchedule delays_;
  PresentSchedule presents_;
  IdlePolling idle_;
  std::uint64_t presentedVersion_ = 0;  // the frame buffer's version that the last present showed
  bool redisplay_ = false;
  std::optional<Nanoseconds> changeSeen_;
  std::function<void(const PresentTiming&)> observer_;
};

}  // namespace platform::host
