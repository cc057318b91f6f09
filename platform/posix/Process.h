#pragma once
// The program's output and its end.
#include <string_view>

namespace platform::posix {

// Writes to stdout at once; a closed stdout loses the text and nothing else.
void WriteStandardOutput(std::string_view text);

// Ends the process with `exitCode` after flushing stdout, without running destructors: the
// game may end from anywhere, with its statics still in use.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace platform::posix
