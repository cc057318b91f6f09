/*
 * Turns delivered inputs into the lines of a replay script, each stamped with the input's own
 * time. ScriptLinesLog writes its clock line on construction, so that line comes before the inputs
 * it adds; the caller writes the script's end separately.
 */
#include "InputLog.h"

#include <cstdio>

namespace randomplay {

ScriptLinesLog::ScriptLinesLog(std::ostream& out, std::uint32_t clockAtStart) : out_(out) {
  WriteClockLine(out_, clockAtStart);
}

void ScriptLinesLog::Add(const platform::TimedInput& input) {
  WriteInputLines(out_, input);
}

void WriteClockLine(std::ostream& out, std::uint32_t clockAtStart) {
  // Drops the milliseconds: 3723999 gives 01:02:03.
  const std::uint32_t seconds = clockAtStart / 1000u;
  char line[32];
  std::snprintf(line, sizeof line, "clock %02u:%02u:%02u\n", seconds / 3600u, seconds / 60u % 60u,
                seconds % 60u);
  out << line;
}

void WriteInputLines(std::ostream& out, const platform::TimedInput& input) {
  if (input.ctrlBreak) out << "break " << input.time << '\n';
  bool lineOpen = false;
  for (const platform::Keystroke& key : input.keys) {
    if (!lineOpen) {
      out << "key " << input.time;
      lineOpen = true;
    }
    if (key.extended) {
      out << " 0 " << static_cast<unsigned>(key.scanCode);
    } else {
      out << ' ' << static_cast<unsigned>(key.code);
      // The next key opens a new line with the same time: codes 0 and 65 at time 500 become "key
      // 500 0" and "key 500 65".
      if (key.code == 0) {
        out << '\n';
        lineOpen = false;
      }
    }
  }
  if (lineOpen) out << '\n';
}

void WriteScriptEnd(std::ostream& out, std::uint64_t endTime, std::string_view snapFile) {
  if (!snapFile.empty()) out << "snap " << endTime << ' ' << snapFile << '\n';
  out << "end " << endTime << '\n';
}

}  // namespace randomplay
