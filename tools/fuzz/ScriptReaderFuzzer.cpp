// Feeds arbitrary text to the runner's script reader. Whatever the text, the reader
// returns: either a script that keeps the promises of the format, and says the same when
// read in two goes as the runner reads it, or an error that names a line of the text and
// says what is wrong with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/recording/ScriptReader.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

int LineCount(std::string_view text) {
  int lines = 1;
  for (char c : text)
    lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::recording::ScriptReading reading = platform::recording::ParseScript(text, "fuzz");
  if (reading.error) {
    Require(reading.error->line >= 1 && reading.error->line <= LineCount(text));
    Require(!reading.error->message.empty());
    const std::string described = platform::recording::DescribeError(*reading.error, "fuzz");
    Require(described.rfind("fuzz:" + std::to_string(reading.error->line) + ": ", 0) == 0);
    return 0;
  }
  const platform::recording::Script& script = reading.script;
  Require(script.timeline.clockAtStart < 24u * 3600u * 1000u);
  std::uint64_t last = 0;
  for (const platform::TimedInput& input : script.timeline.inputs) {
    Require(input.time >= last);
    Require(input.ctrlBreak || !input.keys.empty());
    last = input.time;
  }
  last = 0;
  for (const platform::recording::ScriptSnapshot& snapshot : script.snapshots) {
    Require(snapshot.time >= last && !snapshot.file.empty());
    Require(snapshot.line >= 1 && snapshot.line <= LineCount(text));
    last = snapshot.time;
  }
  // Read in two goes, as the runner reads it, the script says the same.
  const platform::recording::ScriptReading checked = platform::recording::CheckScript(text, "fuzz");
  Require(!checked.error && checked.script.timeline.inputs.empty());
  Require(checked.script.snapshots.size() == script.snapshots.size());
  Require(checked.script.timeline.endTime == script.timeline.endTime);
  Require(checked.script.timeline.clockAtStart == script.timeline.clockAtStart);
  platform::recording::ScriptInput input(text);
  for (const platform::TimedInput& want : script.timeline.inputs) {
    const auto got = input.Next();
    Require(got && got->time == want.time && got->ctrlBreak == want.ctrlBreak &&
            got->keys.size() == want.keys.size());
  }
  Require(!input.Next());
  return 0;
}
