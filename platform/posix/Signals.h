#pragma once
// The terminal's signals: SIGINT acts as Ctrl+Break (taken up by the console at its next
// look at its input), SIGTERM ends the program at once with exit code 0, and SIGPIPE is
// ignored so that a closed stdout cannot change the exit code.
namespace platform::posix {

void InstallSignalHandlers();

// True once for every SIGINT that arrived since the last call.
bool TakeInterrupt();

}  // namespace platform::posix
