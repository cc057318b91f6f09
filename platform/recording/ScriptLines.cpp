#include "platform/recording/ScriptLines.h"

#include "platform/recording/ScriptReader.h"

namespace platform::recording {

std::string RecordingHeader(std::uint32_t clockAtStart) {
  return "format " + std::to_string(ScriptFormat) + "\nclock " + ClockText(clockAtStart) + "\n";
}

std::string InputLines(const TimedInput& input) {
  const std::string time = std::to_string(input.time);
  std::string lines;
  if (input.ctrlBreak) lines += "break " + time + "\n";
  for (const Keystroke& key : input.keys) {
    lines += "key " + time + " " + std::to_string(key.code);
    // A character 0 ends its line, where no scan code can follow it.
    // Appended, not " " + ...: GCC 12's Release build takes that for an overlapping copy.
    if (key.extended) {
      lines += ' ';
      lines += std::to_string(key.scanCode);
    }
    lines += "\n";
  }
  return lines;
}

std::string EndLine(std::uint64_t time, std::string_view why) {
  std::string line = "end " + std::to_string(time);
  if (!why.empty()) {
    line += " # ";
    for (const char c : why)
      line += c >= ' ' && c <= '~' ? c : '?';
  }
  return line + "\n";
}

std::string ClockText(std::uint32_t milliseconds) {
  constexpr std::uint32_t Day = 24u * 3600u * 1000u;
  milliseconds %= Day;
  // Digits by hand: the web build has no room for printf.
  std::string text = "00:00:00.000";
  const auto put = [&text](std::size_t end, std::uint32_t value, int digits) {
    for (int i = 1; i <= digits; ++i, value /= 10)
      text[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(2, milliseconds / 3600000u, 2);
  put(5, milliseconds / 60000u % 60u, 2);
  put(8, milliseconds / 1000u % 60u, 2);
  put(12, milliseconds % 1000u, 3);
  return text;
}

}  // namespace platform::recording
