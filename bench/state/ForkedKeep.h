#pragma once
// A whole game state kept as a forked copy of the game's process, the design measured
// here: fork() while the game stands at a clock move; the copy parks, blocked in a read of
// the wake pipe, holding the state (game variables, frame buffer, key buffer, console clock,
// random generator, stack) as it was; a restore wakes it, and it forks again: the new copy
// plays on from the kept state while the parked one waits for the next restore.
#include <cstdint>

#include "bench/state/BenchPipes.h"

namespace state_bench {

struct KeepOutcome {
  bool restored = false;     // false: this is the running copy, back from the keep
  std::int32_t restore = 0;  // which restore this copy plays, when restored
};

// Returns twice over: at once in the running copy, and later in each restored copy. The
// kept copy itself never returns: it ends at the EndRestores command. Stamps keepStartedAt,
// forkReturnedAt, parkedAt and each restore's runsAt in Shared().
KeepOutcome KeepByFork(const BenchPipes& pipes);

}  // namespace state_bench
