#pragma once
// A run script as read from its file: scripted input at virtual times, the screen
// snapshots to take, where the run stops and the time of day it starts at. Nothing here
// depends on the game, so a script can be read (and fuzzed) on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyBuffer.h"

namespace runner {

inline constexpr std::uint32_t DefaultClockAtStart = 12u * 3600u * 1000u;  // 12:00:00

// Keystrokes queued at one time, in order, or a Ctrl-Break.
struct ScriptInput {
  std::uint64_t time = 0;  // virtual milliseconds from the start of the run
  bool ctrlBreak = false;
  std::vector<platform::Keystroke> keys;
  int line = 0;
};

// The screen as it stands with everything drawn up to and including `time`, as a PNG.
struct ScriptSnapshot {
  std::uint64_t time = 0;
  std::string file;  // relative to the directory the run was started in, unless absolute
  int line = 0;
};

struct Script {
  std::string name;                                  // how messages name the script, usually its file name
  std::uint32_t clockAtStart = DefaultClockAtStart;  // time of day at virtual time 0, ms
  std::vector<ScriptInput> inputs;                   // non-decreasing times
  std::vector<ScriptSnapshot> snapshots;             // non-decreasing times
  std::optional<std::uint64_t> endTime;
};

}  // namespace runner
