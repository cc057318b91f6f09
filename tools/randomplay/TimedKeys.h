#pragma once
// One input to the game at a virtual time, and the interfaces through which the random-play
// console asks for input and reports what the game does.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/KeyBuffer.h"

namespace randomplay {

// Ctrl-Break, or keystrokes typed at one moment (a flood is many of them at once).
struct TimedKeys {
  std::uint64_t time = 0;
  bool ctrlBreak = false;
  std::vector<platform::Keystroke> keys;
};

// Where the console asks for input: the game polls with nothing waiting, waits in ReadKey,
// or is about to pause.
enum class InputPoint : std::uint8_t { Poll, Wait, Pause };

// Decides the game's input as the run goes. The console asks at every point at which input
// could arrive. A planned input that has not arrived yet may still be replaced, but only by
// one later than now: then the inputs as delivered replay exactly from a plain timeline.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Plan(InputPoint point, std::uint64_t now, std::optional<TimedKeys>& planned) = 0;
};

// What the console tells the invariant checks.
class ConsoleEvents {
 public:
  virtual ~ConsoleEvents() = default;
  // The game calls Delay; the clock has not moved yet.
  virtual void OnPause(std::uint16_t ms) = 0;
  // A ReadKey begins.
  virtual void OnReadKey() = 0;
  // KeyPressed found nothing waiting.
  virtual void OnEmptyPoll() = 0;
  // An input arrived in the key buffer.
  virtual void OnInput(const TimedKeys& input, std::size_t keysDropped) = 0;
};

}  // namespace randomplay
