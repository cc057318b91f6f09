#pragma once
// The inputs a run delivered, kept so that a run can be replayed: in memory, or written
// as runner-script lines while the run goes (a long run then keeps nothing in memory).
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/TimedInput.h"

namespace randomplay {

class InputLog {
 public:
  virtual ~InputLog() = default;
  virtual void Add(const platform::TimedInput& input) = 0;
};

class RecordedInputs : public InputLog {
 public:
  void Add(const platform::TimedInput& input) override { inputs_.push_back(input); }
  const std::vector<platform::TimedInput>& Inputs() const { return inputs_; }

 private:
  std::vector<platform::TimedInput> inputs_;
};

// Writes each input as script lines at once, after a clock line.
class ScriptLinesLog : public InputLog {
 public:
  ScriptLinesLog(std::ostream& out, std::uint32_t clockAtStart);
  void Add(const platform::TimedInput& input) override;

 private:
  std::ostream& out_;
};

// The time of day as the runner's clock directive writes it (whole seconds).
void WriteClockLine(std::ostream& out, std::uint32_t clockAtStart);
// One input as `key` and `break` lines. A lone 0 byte ends its line, because a 0 followed
// by another code on the same line would make a two-byte key.
void WriteInputLines(std::ostream& out, const platform::TimedInput& input);
// The ending of a replay script: a picture of the screen and the end of the run.
void WriteScriptEnd(std::ostream& out, std::uint64_t endTime, std::string_view snapFile);

}  // namespace randomplay
