#pragma once
// The real game, from MainProgram, on the virtual console with a script's input, in a
// process of its own (it never returns): what each process of the benchmark plays, and
// what it looks at on the way, at every move of the virtual clock.
#include <cstdint>
#include <iterator>

#include "bench/state/BenchPipes.h"
#include "bench/state/SharedFigures.h"
#include "platform/recording/Script.h"

namespace state_bench {

enum class GameRole : std::uint8_t {
  Scout,      // finds the longest stretch of rally frames (Shared().rally), of the pause
              // Shared().wantedFrame if it is not 0
  Reference,  // never forks: the pictures of every clock move from keepAt to a second on,
              // and then its private writable memory
  Plain,      // never forks: the CPU of playing on from keepAt, the figure to compare with
  Kept,       // keeps a state at keepAt by fork and restores it
};

// What a keep is for. The hashing of every picture, a pause and the reading of smaps all
// leave the caches cold, and the game's frame costs a microsecond or two, so the CPU is
// timed in keeps of its own: their copies hash only the picture at the last mark, and then
// (the running copy) every picture to the end.
enum class KeepKind : std::uint8_t {
  Memory,  // the running copy pauses at each of RunningCopyPauses for the kept copy's
           // memory; every copy compares every picture with the reference
  Timing,  // every copy plays on untouched to the last of ForwardMarks, timed
};

// How far past the kept moment each copy plays.
inline constexpr std::uint64_t RunningCopyPlays = 1000;
inline constexpr std::uint64_t RestoredCopyPlays = 250;
inline constexpr std::uint64_t RunningCopyPauses[] = {0, 30, 250, 1000};
inline constexpr std::uint64_t ForwardMarks[] = {30, 100, 250};
static_assert(std::size(ForwardMarks) == ForwardMarkCount);

// At the first clock move at or after keepAt. Ends the process: 0 when its part is done.
[[noreturn]] void PlayGame(const platform::recording::Script& script, GameRole role, KeepKind kind,
                           std::uint64_t keepAt, const BenchPipes& pipes);

}  // namespace state_bench
