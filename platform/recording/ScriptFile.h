#pragma once
// Reads a script file whole, but no more of it than any script could need: the scripts in
// tests/scripts/ are under 2 kB and a replay of a whole virtual day of random play is
// about 3 MB, so 64 MiB is far beyond any real script, and a file that goes on past it
// (/dev/zero, a wrong file) is refused before it can fill the memory.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "platform/recording/Script.h"

namespace platform::recording {

inline constexpr std::size_t MostScriptBytes = 64u << 20;

struct ScriptFileProblem {
  std::string message;  // why the file was not read, for "SCRIPT: cannot read the script: ..."
};

// Why a script longer than mostBytes is not read: "it is larger than 64 MiB, ...".
std::string TooLargeMessage(std::size_t mostBytes = MostScriptBytes);

std::variant<std::string, ScriptFileProblem> ReadScriptFile(const std::string& path,
                                                            std::size_t mostBytes = MostScriptBytes);

// The script at `path`, read and parsed; nothing, after telling `err` why ("SCRIPT: cannot
// read the script: ...", "SCRIPT:LINE: ..."), when it cannot be run.
std::optional<Script> LoadScript(const std::string& path, std::ostream& err);

}  // namespace platform::recording
