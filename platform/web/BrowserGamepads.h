#pragma once
// The Gamepad API's gamepads in the shared controller rules (platform/host/ControllerSides,
// the same as the live host's): the page reads each gamepad's state once an animation frame
// (js/gamepads.js) and hands it here, where what changed since the last look becomes the
// controller going in or out, a button going down or up, the stick moving. Only gamepads of
// the standard mapping count (its button order is known); a gamepad is named by its index,
// which the browser keeps for it while it is connected.
#include <array>
#include <cstdint>

#include "platform/host/ControllerSides.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace platform::web {

// One gamepad as the page saw it.
struct GamepadState {
  bool connected = false;     // a gamepad of the standard mapping is at this index
  std::uint32_t pressed = 0;  // bit i: buttons[i].pressed, in the standard mapping's order
  double stickY = 0;          // axes[1], the left stick's vertical: -1 up, 1 down
  bool operator==(const GamepadState&) const = default;
};

// The standard mapping's buttons the game takes, as bits of GamepadState::pressed.
inline constexpr std::uint32_t StandardA = 1u << 0;
inline constexpr std::uint32_t StandardB = 1u << 1;
inline constexpr std::uint32_t StandardBack = 1u << 8;
inline constexpr std::uint32_t StandardStart = 1u << 9;
inline constexpr std::uint32_t StandardUp = 1u << 12;
inline constexpr std::uint32_t StandardDown = 1u << 13;

class BrowserGamepads {
 public:
  // Indices the page may report; the API's are small (Chromium's go to 3).
  static constexpr int MostGamepads = 8;

  explicit BrowserGamepads(host::HostKeys& keys) : sides_(keys) {}

  // The gamepad at `index` as the page saw it at `now`. True when anything of it changed
  // for the game.
  bool Update(int index, const GamepadState& state, host::Nanoseconds now);
  // The page lost the focus (it reads no gamepads until it has it back): nothing is held
  // any more, and what a gamepad still holds at the next look counts from its next press.
  void LetGoOfEverything();

  // Which side's slot the gamepad at `index` plays (0 right, 1 left), or -1.
  int SlotOf(int index) const { return sides_.SlotOf(index); }

 private:
  struct Seen {
    GamepadState state;
    bool sinceFocusLost = false;  // the next look only takes the state in
  };

  host::ControllerSides sides_;
  std::array<Seen, MostGamepads> seen_{};
};

}  // namespace platform::web
