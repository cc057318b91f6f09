#pragma once
// Where random play's input comes from: the source the random-play console asks whenever
// input could arrive.
#include <cstdint>
#include <optional>

#include "platform/TimedInput.h"

namespace randomplay {

// Where the console asks for input: the game polls with nothing waiting, waits in ReadKey,
// or is about to pause.
enum class InputPoint : std::uint8_t { Poll, Wait, Pause };

// Decides the game's input as the run goes. The console asks at every point at which input
// could arrive. A planned input that has not arrived yet may still be replaced, but only by
// one later than now: then the inputs as delivered replay exactly from a plain timeline.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Plan(InputPoint point, std::uint64_t now, std::optional<platform::TimedInput>& planned) = 0;
};

}  // namespace randomplay
