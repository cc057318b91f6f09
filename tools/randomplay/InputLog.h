#pragma once
// The inputs a run delivered, kept so that a run can be replayed: in memory, or written
// as runner-script lines while the run goes (a long run then keeps nothing in memory).
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "TimedKeys.h"
#include "platform/VirtualConsole.h"

namespace randomplay {

class InputLog {
 public:
  virtual ~InputLog() = default;
  virtual void Add(const TimedKeys& input) = 0;
};

class RecordedInputs : public InputLog {
 public:
  void Add(const TimedKeys& input) override { inputs_.push_back(input); }
  const std::vector<TimedKeys>& Inputs() const { return inputs_; }

 private:
  std::vector<TimedKeys> inputs_;
};

// Writes each input as script lines at once, after a clock line.
class ScriptLinesLog : public InputLog {
 public:
  ScriptLinesLog(std::ostream& out, std::uint32_t clockAtStart);
  void Add(const TimedKeys& input) override;

 private:
  std::ostream& out_;
};

// The time of day as the runner's clock directive writes it (whole seconds).
void WriteClockLine(std::ostream& out, std::uint32_t clockAtStart);
// One input as `key` and `break` lines. A lone 0 byte ends its line, because a 0 followed
// by another code on the same line would make a two-byte key.
void WriteInputLines(std::ostream& out, const TimedKeys& input);
// The ending of a replay script: a picture of the screen and the end of the run.
void WriteScriptEnd(std::ostream& out, std::uint64_t endTime, std::string_view snapFile);

// The same inputs as a timeline for the plain virtual console.
platform::VirtualTimeline TimelineOf(const std::vector<TimedKeys>& inputs, std::uint32_t clockAtStart,
                                     std::uint64_t endTime);

}  // namespace randomplay
