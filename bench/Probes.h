#pragma once
// The single measurements. Each runs in a process of its own (the game's procedures end the
// program, and every figure should start from a fresh host) and prints "name value" lines.
#include <string_view>

#include "platform/host/PictureLayout.h"

namespace bench {

// Runs the probe with this name, the picture scaled as `scaling` says; false when there is
// none.
bool RunProbe(std::string_view name, platform::host::Scaling scaling);

}  // namespace bench
