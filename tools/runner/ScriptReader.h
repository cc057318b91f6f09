#pragma once
// Reads a run script. One directive a line; "#" starts a comment; times are virtual
// milliseconds from the start of the run and never decrease down the file:
//   clock HH:MM:SS        time of day at virtual time 0 (once, before any timed directive)
//   key T CODE [CODE...]  key codes 0-255 queued at T; 0 and the next code are one two-byte key
//   press T NAME [NAME...] the same by name: Enter, Esc, Space, Up, Down, Left, Right, or a
//                         printable character
//   break T               Ctrl-Break at T
//   snap T FILE           the screen as drawn up to and including T, as a PNG
//   end T                 stops the run at T
#include <optional>
#include <string>
#include <string_view>

#include "tools/runner/Script.h"

namespace runner {

struct ScriptError {
  int line = 0;  // 1-based
  std::string message;
};

struct ScriptReading {
  Script script;                     // complete only when there is no error
  std::optional<ScriptError> error;  // the first malformed line
};

ScriptReading ParseScript(std::string_view text, std::string_view name);

// "NAME:LINE: message", as compilers report.
std::string DescribeError(const ScriptError& error, std::string_view name);

}  // namespace runner
