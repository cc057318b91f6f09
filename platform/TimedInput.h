#pragma once
// Input to the game at virtual times, as the virtual console delivers it: what the runner's
// scripts, random play, the fuzzers and the tests all hand to the game.
#include <cstdint>
#include <optional>
#include <vector>

#include "KeyBuffer.h"

namespace platform {

// Keystrokes typed at one moment, in order (a flood is many of them at once), and a
// Ctrl-Break before them when ctrlBreak is set.
struct TimedInput {
  std::uint64_t time = 0;  // virtual milliseconds from the start of the run
  bool ctrlBreak = false;
  std::vector<Keystroke> keys;
};

inline constexpr std::uint32_t DefaultClockAtStart = 12u * 3600u * 1000u;  // 12:00:00

struct VirtualTimeline {
  std::vector<TimedInput> inputs;                    // in non-decreasing time order
  std::optional<std::uint64_t> endTime;              // the run stops when the clock would pass it
  std::uint32_t clockAtStart = DefaultClockAtStart;  // time of day at virtual time 0, ms
};

}  // namespace platform
