/*
 * Writes the start clock and the timeline's inputs as script lines in their given order, with an
 * input's break before its keys; 3,725,000 ms becomes "clock 01:02:05".
 */
#include "online/TimelineScript.h"

namespace online {

std::string TimelineScript(std::uint32_t clockAtStart, const std::vector<platform::TimedInput>& timeline) {
  const std::uint32_t seconds = clockAtStart / 1000;
  auto two = [](std::uint32_t value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
  std::string script =
      "clock " + two(seconds / 3600 % 24) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60) + "\n";
  for (const platform::TimedInput& input : timeline) {
    const std::string time = std::to_string(input.time);
    if (input.ctrlBreak) script += "break " + time + "\n";
    if (input.keys.empty()) continue;
    script += "key " + time;
    // An extended key is told from a plain one by a leading 0: scan code 72 gives " 0 72".
    for (const platform::Keystroke& key : input.keys)
      script += key.extended ? " 0 " + std::to_string(key.scanCode) : " " + std::to_string(key.code);
    script += "\n";
  }
  return script;
}

}  // namespace online
