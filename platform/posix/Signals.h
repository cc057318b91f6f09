#pragma once
// The signals that end the game, each with an outcome of its own:
// - SIGINT (Ctrl+C in the terminal) acts as Ctrl+Break, as on the PC: taken up by the
//   console at its next look at its input, it ends the game with "^C" and exit code 255.
// - SIGTERM (a request to end, as at shutdown) and SIGHUP (the terminal or the session is
//   gone) end it with exit code 0, as closing its window does (at once, or after the
//   program's own last words): a person who leaves has lost nothing, and the game keeps
//   nothing to save. A SIGHUP that was ignored when the game started (nohup) stays ignored.
// - SIGQUIT (Ctrl+\ in the terminal) ends it at once (unless deferred, below) with exit
//   code 131, the shell's code for a quit (128 + 3), without the core file its default
//   action writes: a core of a game is no use to a player, and a developer has a debugger.
// - SIGPIPE is ignored, so that a closed stdout cannot change the exit code.
namespace platform::posix {

inline constexpr int QuitExitCode = 131;

void InstallSignalHandlers();

// True once for every SIGINT that arrived since the last call.
bool TakeInterrupt();

// From now on SIGTERM and SIGHUP ask the program to end, and TakeTermination says so, so
// that it can finish what it writes (a recording's last line) first; should it not end
// within a second, the signal ends it as before.
void DeferTermination();
bool TakeTermination();

// The same for SIGQUIT, for a program that must say goodbye before it goes (an online game
// leaves its room); it still ends with QuitExitCode.
void DeferQuit();
bool TakeQuit();

}  // namespace platform::posix
