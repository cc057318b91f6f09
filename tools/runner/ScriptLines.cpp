/*
 * Writes run data as script text, each directive on a line closed by a newline: a header, the
 * lines of one input, the end line. An input that has both a Ctrl-Break and keys gives its break
 * line first, then one line for each key, all with the same time.
 */
#include "tools/runner/ScriptLines.h"

#include <cstdio>

#include "tools/runner/ScriptReader.h"

namespace runner {

std::string RecordingHeader(std::uint32_t clockAtStart) {
  return "format " + std::to_string(ScriptFormat) + "\nclock " + ClockText(clockAtStart) + "\n";
}

std::string InputLines(const platform::TimedInput& input) {
  const std::string time = std::to_string(input.time);
  std::string lines;
  if (input.ctrlBreak) lines += "break " + time + "\n";
  for (const platform::Keystroke& key : input.keys) {
    lines += "key " + time + " " + std::to_string(key.code);
    // A character 0 ends its line, where no scan code can follow it.
    if (key.extended) lines += " " + std::to_string(key.scanCode);
    lines += "\n";
  }
  return lines;
}

std::string EndLine(std::uint64_t time) {
  return "end " + std::to_string(time) + "\n";
}

std::string ClockText(std::uint32_t milliseconds) {
  constexpr std::uint32_t Day = 24u * 3600u * 1000u;
  // Wrapping at midnight keeps the hours to two digits: 90061001 gives 01:01:01.001.
  milliseconds %= Day;
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", milliseconds / 3600000u,
                milliseconds / 60000u % 60u, milliseconds / 1000u % 60u, milliseconds % 1000u);
  return text;
}

}  // namespace runner
