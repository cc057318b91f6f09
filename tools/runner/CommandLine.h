#pragma once
// The paletki-script command: `paletki-script SCRIPT`. Reads the script, runs the game
// with it, prints what the game printed and returns the exit code: the game's own when
// it ended itself, 0 when the script ran out or reached its end (or after --help and
// --version), 2 for a wrong command line or a script that cannot be read, 3 when a
// snapshot cannot be written, 4 when the replay differs from the pictures a host showed.
#include <ostream>
#include <string>
#include <vector>

#include "programs/CommandLine.h"
#include "tools/runner/ScriptRunner.h"

namespace runner {

inline constexpr int UsageExitCode = programs::UsageExitCode;
// With --frames: the replay's picture differs from one the host showed.
inline constexpr int ReplayDiffersExitCode = 4;

// `arguments` are those after the program name.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const RunOptions& options = {});

}  // namespace runner
