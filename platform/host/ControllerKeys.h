#pragma once
// A game controller as keys of the game: one controller plays one side. Its Up and Down
// give that side's keys (the arrows for the right side, which also drive the menus; w and s
// for the left), A and Start give Enter, B and Back give Escape. A held direction repeats
// like a held key on the PC; the buttons type once per press.
#include <optional>

#include "platform/KeyBuffer.h"
#include "platform/host/KeyRepeat.h"
#include "platform/host/Nanoseconds.h"

namespace platform::host {

enum class ControllerSide { Right, Left };

// The controller's inputs as the game sees them: Up and Down stand for the d-pad and the
// stick alike.
enum class ControllerButton { Up, Down, A, B, Start, Back };

class ControllerKeys {
 public:
  explicit ControllerKeys(ControllerSide side) : side_(side) {}

  // The input went down at `now`: the keystroke it types.
  Keystroke Press(ControllerButton button, Nanoseconds now);
  void Release(ControllerButton button);
  // Every input is up (the controller was pulled out).
  void ReleaseAll();

  std::optional<Nanoseconds> NextRepeat() const { return repeat_.NextDue(); }
  // The held direction's keystroke again, when a repeat is due at `now`.
  std::optional<Keystroke> TakeDueRepeat(Nanoseconds now);

 private:
  Keystroke KeystrokeOf(ControllerButton button) const;

  ControllerSide side_;
  std::optional<ControllerButton> repeating_;  // the direction pressed last, while held
  KeyRepeat repeat_;
};

}  // namespace platform::host
