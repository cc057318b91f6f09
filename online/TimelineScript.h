#pragma once
// An online game's timeline as a runner script (tools/runner/README.md): the clock at the
// start and every input both machines' games got, in order, so that the headless runner
// (and tools/online-replay, which prints the picture hashes) plays the same game again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TimedInput.h"

namespace online {

// clockAtStart in whole seconds (as the creator chooses it).
std::string TimelineScript(std::uint32_t clockAtStart, const std::vector<platform::TimedInput>& timeline);

}  // namespace online
