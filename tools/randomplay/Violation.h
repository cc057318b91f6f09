#pragma once
// What random play throws when an invariant does not hold; it unwinds the game as the
// virtual console's own stops do.
#include <cstdint>
#include <string>

namespace randomplay {

struct Violation {
  std::string message;
  std::uint64_t time = 0;  // virtual milliseconds
};

}  // namespace randomplay
