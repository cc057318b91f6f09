#pragma once
// The single measurements. Each runs in a process of its own (the game's procedures end the
// program, and every figure should start from a fresh host) and prints "name value" lines.
#include <string_view>

namespace bench {

// Runs the probe with this name; false when there is none.
bool RunProbe(std::string_view name);

}  // namespace bench
