#pragma once
// What the random-play consoles tell the invariant checks of the game's console calls.
#include <cstddef>
#include <cstdint>

#include "platform/TimedInput.h"

namespace randomplay {

class ConsoleEvents {
 public:
  virtual ~ConsoleEvents() = default;
  // The game calls Delay; the clock has not moved yet.
  virtual void OnPause(std::uint16_t ms) = 0;
  // A ReadKey begins.
  virtual void OnReadKey() = 0;
  // KeyPressed found nothing waiting.
  virtual void OnEmptyPoll() = 0;
  // An input arrived in the key buffer; keysDropped of its keys did not fit.
  virtual void OnInput(const platform::TimedInput& input, std::size_t keysDropped) = 0;
};

}  // namespace randomplay
