/*
 * Turns successive snapshots of a gamepad into events for the shared controller rules by comparing
 * each with the one stored for its index. Update stores the new snapshot before it compares, so a
 * change is handed on once. LetGoOfEverything marks the connected gamepads, whose next snapshot is
 * then a new starting point.
 */
#include "platform/web/BrowserGamepads.h"

#include <cmath>

namespace platform::web {
namespace {

using host::ControllerButton;

struct StandardButton {
  std::uint32_t bit;
  ControllerButton button;
};

constexpr std::array<StandardButton, 6> StandardButtons = {{
    {StandardUp, ControllerButton::Up},
    {StandardDown, ControllerButton::Down},
    {StandardA, ControllerButton::A},
    {StandardB, ControllerButton::B},
    {StandardStart, ControllerButton::Start},
    {StandardBack, ControllerButton::Back},
}};

constexpr std::uint32_t GameButtons =
    StandardUp | StandardDown | StandardA | StandardB | StandardStart | StandardBack;

}  // namespace

bool BrowserGamepads::Update(int index, const GamepadState& reported, host::Nanoseconds now) {
  if (index < 0 || index >= MostGamepads) return false;
  Seen& seen = seen_[static_cast<std::size_t>(index)];
  GamepadState state = reported;
  // Other buttons are dropped before the comparison, so pressing one of them alone is no change.
  state.pressed &= GameButtons;
  // A stick the page could not read rests in the middle.
  if (!std::isfinite(state.stickY)) state.stickY = 0;
  // An empty index is stored blank, so a gamepad that comes back starts with nothing held.
  if (!state.connected) state = GamepadState{};

  const GamepadState before = seen.state;
  const bool sinceFocusLost = seen.sinceFocusLost;
  seen.state = state;
  seen.sinceFocusLost = false;
  if (before == state) return false;
  if (!state.connected) {
    sides_.PullOut(index);
    return true;
  }
  if (!before.connected) {
    // A browser shows a gamepad once a button of it is pressed: that press counts.
    sides_.PlugIn(index);
  } else if (sinceFocusLost) {
    // The snapshot is already stored: a button still held gives no event now, and counts again
    // only after a release and a new press.
    return false;
  }
  for (const StandardButton& standard : StandardButtons) {
    const bool pressed = (state.pressed & standard.bit) != 0;
    if (pressed != ((before.pressed & standard.bit) != 0))
      sides_.Button(index, standard.button, pressed, now);
  }
  if (state.stickY != before.stickY) sides_.Stick(index, state.stickY, now);
  return true;
}

void BrowserGamepads::LetGoOfEverything() {
  sides_.LetGoOfEverything();
  for (Seen& seen : seen_)
    seen.sinceFocusLost = seen.state.connected;
}

}  // namespace platform::web
