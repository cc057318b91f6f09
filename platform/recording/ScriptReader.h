#pragma once
// Reads a run script. One directive a line; "#" starts a comment; times are virtual
// milliseconds from the start of the run and never decrease down the file:
//   format N              the script format (a recording's first line); newer than
//                         ScriptFormat is refused
//   clock HH:MM:SS[.mmm]  time of day at virtual time 0 (once, before any timed directive)
//   key T CODE [CODE...]  key codes 0-255 queued at T; 0 and the next code are one two-byte key
//   press T NAME [NAME...] the same by name: Enter, Esc, Space, Up, Down, Left, Right, or a
//                         printable character
//   break T               Ctrl-Break at T
//   snap T FILE           the screen as drawn up to and including T, as a PNG
//   end T                 stops the run at T
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/recording/Script.h"

namespace platform::recording {

// Each snapshot takes milliseconds to write (a PNG of the whole screen): a script of
// millions of them would keep the runner busy for a day.
inline constexpr std::size_t MostSnapshots = 10'000;

// The newest script format this reader reads (and the hosts' recordings are written in).
inline constexpr std::uint64_t ScriptFormat = 1;

struct ScriptError {
  int line = 0;  // 1-based
  std::string message;
};

struct ScriptReading {
  Script script;                     // complete only when there is no error
  std::optional<ScriptError> error;  // the first malformed line
};

// The whole script at once.
ScriptReading ParseScript(std::string_view text, std::string_view name);

// The whole script checked, kept but for its input: its clock, end and snapshots, for a run
// that reads the input again as it goes (ScriptInput), so that even the longest script
// takes little more memory than its text.
ScriptReading CheckScript(std::string_view text, std::string_view name);

// The input of a script that CheckScript found well formed, read as the run asks for it.
// `text` must outlive it.
class ScriptInput : public InputSource {
 public:
  explicit ScriptInput(std::string_view text);
  ~ScriptInput() override;
  std::optional<TimedInput> Next() override;

 private:
  class Lines;
  std::unique_ptr<Lines> lines_;
};

// "NAME:LINE: message", as compilers report.
std::string DescribeError(const ScriptError& error, std::string_view name);

}  // namespace platform::recording
