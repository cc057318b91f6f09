#pragma once
// The virtual console: keys arrive from a timeline at virtual times, Delay advances a
// virtual clock without sleeping, and a loop that polls KeyPressed without pausing makes
// the clock jump to the next scripted event. Program end and the end of the timeline
// unwind the game by exceptions that the caller catches.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Console.h"

namespace platform {

struct TimedInput {
  std::uint64_t time = 0;  // virtual milliseconds from the start of the run
  bool ctrlBreak = false;  // true: Ctrl-Break; otherwise the keystrokes below, in order
  std::vector<Keystroke> keys;
};

struct VirtualTimeline {
  std::vector<TimedInput> inputs;                    // in non-decreasing time order
  std::optional<std::uint64_t> endTime;              // the run stops when the clock would pass it
  std::uint32_t clockAtStart = 12u * 3600u * 1000u;  // time of day at virtual time 0, ms
};

// Thrown by EndProgram.
struct ProgramEnded {
  int exitCode;
};

// Thrown when the run cannot go on: the clock reached the timeline's end, or the game
// waits for a key and the timeline holds no more input.
struct RunStopped {
  enum class Reason { EndReached, WaitingForKey } reason;
  std::uint64_t time;
};

class VirtualConsole : public Console {
 public:
  explicit VirtualConsole(VirtualTimeline timeline);

  std::uint64_t Now() const { return now_; }
  // Everything the game wrote to the console.
  const std::string& Output() const { return output_; }
  // Called before the clock moves from `from` to `to` (from < to): whatever was drawn up
  // to and including virtual time t, for from <= t < to, is on the screen now.
  void SetClockObserver(std::function<void(std::uint64_t from, std::uint64_t to)> observer);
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
  // For an empty poll: true when it follows another empty poll at the same virtual time,
  // that is when the game spins on KeyPressed with no pause in between. Nothing can change
  // then until the next input, so the console should move the clock there.
  bool SpinningOnKeyPressed();

 private:
  void AdvanceTo(std::uint64_t time);
  void DeliverDueInput();
  // Moves the clock to the next scripted input, or stops the run when there is none.
  void JumpToNextInput();

  VirtualTimeline timeline_;
  std::size_t nextInput_ = 0;
  std::uint64_t now_ = 0;
  std::optional<std::uint64_t> lastEmptyPoll_;
  std::function<void(std::uint64_t, std::uint64_t)> observer_;
  std::string output_;
  bool displayAvailable_ = true;
};

}  // namespace platform
