#pragma once
// The terminal's signals: SIGINT acts as Ctrl+Break (taken up by the console at its next
// look at its input), SIGTERM ends the program with exit code 0 (at once, or after the
// program's own last words), and SIGPIPE is ignored so that a closed stdout cannot change
// the exit code.
namespace platform::posix {

void InstallSignalHandlers();

// True once for every SIGINT that arrived since the last call.
bool TakeInterrupt();

// From now on SIGTERM asks the program to end, and TakeTermination says so, so that it can
// finish what it writes (a recording's last line) first; should it not end within a
// second, the signal ends it as before.
void DeferTermination();
bool TakeTermination();

}  // namespace platform::posix
