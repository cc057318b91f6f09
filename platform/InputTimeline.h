#pragma once
// The game's timeline of input: the game clock (milliseconds of game time, which pauses move
// by their length and a wait for a key moves to the key) and the inputs not delivered yet,
// earliest first. The virtual console and the real hosts deliver by this one rule, so that
// a host's game and the runner's replay of its recording see the same keys at the same
// points: at every delivery point (every poll and key read, every move of the clock) each
// input whose time has come goes into the key buffer, its Ctrl-Break first and then its
// keys in order, those that do not fit dropped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Console.h"
#include "TimedInput.h"

namespace platform {

class InputTimeline {
 public:
  // Hears of every input as it joins the timeline, and as it is delivered with the count of
  // its keys that did not fit.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void InputAdded(const TimedInput& /*input*/) {}
    virtual void InputDelivered(const TimedInput& /*input*/, std::size_t /*keysDropped*/) {}
  };

  // Delivers into `console`'s key buffer.
  explicit InputTimeline(Console& console) : console_(console) {}

  void SetObserver(Observer* observer) { observer_ = observer; }

  std::uint64_t Now() const { return now_; }
  bool Empty() const { return first_ == waiting_.size(); }
  // How many inputs wait.
  std::size_t Size() const { return waiting_.size() - first_; }
  // When the next input is due, if one is waiting.
  std::optional<std::uint64_t> NextTime() const;
  // When the last input waiting is due, if one is waiting.
  std::optional<std::uint64_t> LastTime() const;

  // Queues an input, after every input waiting of the same time or earlier (inputs may
  // come from more than one source). Its time may not be before the clock
  // (std::invalid_argument).
  void Add(TimedInput input);
  // Takes back the last input not delivered yet, if there is one.
  std::optional<TimedInput> TakeBackLast();
  // Back to the start: the clock at 0, no input waiting (a game run again from its start).
  void Restart();

  // A delivery point: delivers every input whose time has come.
  void DeliverDue();
  // Moves the clock forward to `time` (never back) and delivers what has become due.
  void AdvanceTo(std::uint64_t time);
  // For a poll that found no key: true when it follows another empty poll at the same
  // time, that is when the game spins on KeyPressed with no pause in between. Nothing can
  // change then until the next input, so the console moves the clock there.
  bool SpinningPoll();

 private:
  Console& console_;
  Observer* observer_ = nullptr;
  // The inputs not delivered yet, earliest first, are those from `first_` on; the delivered
  // ones before it are let go of when none waits, or when they are the larger part.
  std::vector<TimedInput> waiting_;
  std::size_t first_ = 0;
  std::uint64_t now_ = 0;
  std::optional<std::uint64_t> lastEmptyPoll_;
};

}  // namespace platform
