#pragma once
// Runs the game inside this process, on a console and a surface that the caller owns: the
// runner, random play, the tests and the benchmarks all start the game here. A run starts
// from the program's start (every game variable back at zero, the console and surface
// installed as the platform) and goes on until its body returns, the program ends or the
// virtual console stops it.
#include <cstdint>
#include <functional>

#include "platform/Console.h"
#include "platform/Surface.h"

namespace programs {

// What ended an in-process run.
struct RunEnd {
  enum class Cause : std::uint8_t {
    Returned,       // the body returned (MainProgram never does)
    ProgramEnded,   // the program ended itself: exitCode is its exit code
    EndReached,     // the virtual clock reached the timeline's end, at `time`
    WaitingForKey,  // the game waits for a key, at `time`, and the timeline holds no more
  };
  Cause cause = Cause::Returned;
  int exitCode = 0;
  std::uint64_t time = 0;  // virtual milliseconds
};

// The game as at program start, on this console and surface.
void ResetAndInstall(platform::Console& console, platform::Surface& surface);

// Runs `body` (any call into the game) on the platform installed and says what ended it.
// Whatever else the body throws goes on to the caller.
RunEnd RunUntilEnd(const std::function<void()>& body);

// Both: the game from program start, MainProgram or the given body, to its end. A console
// that restarts the game (GameRestarted) gets it again from program start.
RunEnd RunInProcess(platform::Console& console, platform::Surface& surface);
RunEnd RunInProcess(platform::Console& console, platform::Surface& surface,
                    const std::function<void()>& body);

}  // namespace programs
