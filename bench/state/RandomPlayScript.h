#pragma once
// A rally to measure at the pace online play cares about: random play, as tools/randomplay
// plays it (its players steer well or badly, some take the pause down to its floor), written
// as a runner script that replays the run exactly, for the benchmark to replay.
#include <cstdint>
#include <ostream>

namespace state_bench {

// Plays `minutes` virtual minutes of seed `seed` (never ending the program) and writes
// them; false when the run broke one of the game's invariants (the reason on `err`).
bool WriteRandomPlayScript(std::uint64_t seed, std::uint64_t minutes, std::ostream& out, std::ostream& err);

}  // namespace state_bench
