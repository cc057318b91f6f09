#pragma once
// The local time of day, as the PC's clock gave it to the game.
#include <cstdint>

namespace platform::posix {

// Milliseconds since local midnight.
std::uint32_t LocalTimeOfDayMilliseconds();

}  // namespace platform::posix
