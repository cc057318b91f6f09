#pragma once
// The real game, from MainProgram, on the virtual console with a script's input, in a
// process of its own (it never returns): what each process of the benchmark plays, and
// what it looks at on the way, at every move of the virtual clock.
#include <cstdint>

#include "bench/state/BenchPipes.h"
#include "platform/recording/Script.h"

namespace state_bench {

enum class GameRole : std::uint8_t {
  Scout,          // finds the longest stretch of rally frames (Shared().rally), of the
                  // pause Shared().wantedFrame if it is not 0
  Uninterrupted,  // never forks: the reference pictures from keepAt, its private writable
                  // memory there, and the CPU of playing on
  Kept,           // keeps a state at keepAt by fork; the running copy pauses at +0, +250
                  // and +1000 ms for the memory's figures, each restored copy plays 250 ms
};

// How far past the kept moment each copy plays.
inline constexpr std::uint64_t RunningCopyPlays = 1000;
inline constexpr std::uint64_t RestoredCopyPlays = 250;
inline constexpr std::uint64_t RunningCopyPauses[] = {0, 250, 1000};
inline constexpr std::uint64_t ForwardMarks[] = {100, 250};

// At the first clock move at or after keepAt. Ends the process: 0 when its part is done.
[[noreturn]] void PlayGame(const platform::recording::Script& script, GameRole role, std::uint64_t keepAt,
                           const BenchPipes& pipes);

}  // namespace state_bench
