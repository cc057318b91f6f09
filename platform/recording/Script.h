#pragma once
// A run script as read from its file: the virtual console's timeline (input at virtual
// times, where the run stops, the time of day it starts at) and the screen snapshots to
// take. Nothing here depends on the game, so a script can be read (and fuzzed) on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/TimedInput.h"

namespace platform::recording {

// The screen as it stands with everything drawn up to and including `time`, as a PNG.
struct ScriptSnapshot {
  std::uint64_t time = 0;
  std::string file;  // relative to the directory the run was started in, unless absolute
  int line = 0;
};

struct Script {
  std::string name;  // how messages name the script: its file name, escaped for a terminal
  VirtualTimeline timeline;
  std::vector<ScriptSnapshot> snapshots;  // non-decreasing times
};

// A run's input handed over in time order as the run comes to it, for a script too long
// to hold as a timeline.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next input, or nothing when there is no more.
  virtual std::optional<TimedInput> Next() = 0;
};

}  // namespace platform::recording
