#pragma once
// The virtual console: keys arrive from a timeline at virtual times (a console built on it
// may add to the timeline while the game runs), Delay advances a virtual clock without
// sleeping, and a loop that polls KeyPressed without pausing, or a wait for a key, makes
// the clock jump to the next input; the delivery is the timeline's, the same as the real
// hosts'. Program end and the end of the timeline unwind the game by exceptions that the
// caller catches.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "Console.h"
#include "InputTimeline.h"
#include "TimedInput.h"

namespace platform {

// Thrown by EndProgram.
struct ProgramEnded {
  int exitCode;
};

// Thrown by a console that abandons the game to run it again from the program's start (a
// game that goes back on what it played: online play's corrections). Whoever runs the
// game catches it, sets every game variable and the screen back as at program start, and
// runs the game again on the same console.
struct GameRestarted {};

// Thrown when the run cannot go on: the clock reached the timeline's end, or the game
// waits for a key and the timeline holds no more input.
struct RunStopped {
  enum class Reason { EndReached, WaitingForKey } reason;
  std::uint64_t time;
};

class VirtualConsole : public Console, private InputTimeline::Observer {
 public:
  explicit VirtualConsole(VirtualTimeline timeline);

  std::uint64_t Now() const { return stoppedAt_.value_or(timeline_.Now()); }
  // Everything the game wrote to the console.
  const std::string& Output() const { return output_; }
  // Called before the clock moves from `from` to `to` (from < to): whatever was drawn up
  // to and including virtual time t, for from <= t < to, is on the screen now.
  void SetClockObserver(std::function<void(std::uint64_t from, std::uint64_t to)> observer);
  // Called at every poll and key read, before anything is delivered: the screen holds what
  // was drawn up to now. With the clock observer, it sees every point where a host's
  // console could show a picture.
  void SetPollObserver(std::function<void()> observer) { pollObserver_ = std::move(observer); }
  // Whether InitGraph may enter the graphics mode (tests of the failure path say no).
  void SetDisplayAvailable(bool available) { displayAvailable_ = available; }

  bool OpenDisplay() override { return displayAvailable_; }
  void Delay(std::uint16_t ms) override;
  std::uint32_t TimeOfDayMilliseconds() override;
  void Write(std::string_view text) override { output_.append(text); }
  [[noreturn]] void EndProgram(int exitCode) override;

 protected:
  void PollInput(bool polling) override;
  void WaitForInput() override;

  // For a console that decides its input while the game runs: added input is delivered as
  // the timeline's is. Its time must be neither before now nor before the last input
  // still waiting (std::invalid_argument otherwise).
  void AddInput(TimedInput input);
  // Takes back the last input not delivered yet, if there is one, so as to replace it.
  std::optional<TimedInput> TakeBackLastInput();
  // Called for each input as it is delivered, once its keys are in the key buffer;
  // keysDropped of them did not fit.
  virtual void OnInputDelivered(const TimedInput& /*input*/, std::size_t /*keysDropped*/) {}
  // For a console whose input arrives while the game runs (online play): called before the
  // clock moves from `from` to `to`, it may wait there until it holds every input up to
  // `to` (adding them with AddInput); and called when the game waits for input that is not
  // there yet, it may wait until some is added. Without any then, the run stops.
  virtual void BeforeClockMoves(std::uint64_t /*from*/, std::uint64_t /*to*/) {}
  virtual void AwaitInput() {}
  bool InputQueued() const { return !timeline_.Empty(); }

 private:
  void InputDelivered(const TimedInput& input, std::size_t keysDropped) override {
    OnInputDelivered(input, keysDropped);
  }
  void AdvanceTo(std::uint64_t time);
  // Moves the clock to the next input, or stops the run when there is none.
  void JumpToNextInput();

  InputTimeline timeline_{*this};
  std::optional<std::uint64_t> endTime_;
  std::optional<std::uint64_t> stoppedAt_;  // where the clock stopped at the end
  std::uint32_t clockAtStart_;
  std::function<void(std::uint64_t, std::uint64_t)> observer_;
  std::function<void()> pollObserver_;
  std::string output_;
  bool displayAvailable_ = true;
};

}  // namespace platform
