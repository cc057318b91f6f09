#pragma once
// A host's keys as one source of keystrokes for its console: the keyboard (PcKeyboard) and
// two game controllers, the first playing the right side, the second the left. The host
// reports what goes down and up; this types the keystrokes, Ctrl-Break included, and the
// repeats of held keys and directions when they are due. The console wakes for those:
// NextRepeat says when.
#include <array>
#include <cstddef>
#include <optional>

#include "platform/Console.h"
#include "platform/host/ControllerKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PcKeyboard.h"

namespace platform::host {

class HostKeys {
 public:
  static constexpr std::size_t ControllerSlots = 2;

  explicit HostKeys(Console& console) : console_(console) {}

  // A keyboard key went down (as for PcKeyboard::Press). Types what it gives; a
  // Ctrl-Break goes to the console too. The outcome's action tells the host what else to do.
  PressOutcome KeyDown(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> character,
                       Nanoseconds now, bool desktopRepeat = false);
  void KeyUp(PcKey key);
  // The keyboard went elsewhere (the window lost the focus): nothing is held any more.
  void KeyboardLost() { keyboard_.ReleaseAll(); }

  // A keystroke that came without a key (text an input method composed).
  void Type(const Keystroke& key) { console_.TypeKey(key); }

  // Controller slot 0 plays the right side, slot 1 the left.
  void ControllerDown(std::size_t slot, ControllerButton button, Nanoseconds now);
  void ControllerUp(std::size_t slot, ControllerButton button);
  // The controller in this slot was pulled out: nothing of it is held any more.
  void ControllerGone(std::size_t slot);

  // Types every repeat due by `now`, the earliest first.
  void TypeDueRepeats(Nanoseconds now);
  // When the next repeat is due, if anything repeats.
  std::optional<Nanoseconds> NextRepeat() const;

 private:
  // Where a repeat comes from: a controller slot, or the keyboard.
  static constexpr std::size_t KeyboardSource = ControllerSlots;
  struct DueRepeat {
    Nanoseconds time;
    std::size_t source;
  };
  // The repeat due first, if anything repeats.
  std::optional<DueRepeat> FirstRepeat() const;

  Console& console_;
  PcKeyboard keyboard_;
  std::array<ControllerKeys, ControllerSlots> controllers_{ControllerKeys(ControllerSide::Right),
                                                           ControllerKeys(ControllerSide::Left)};
};

}  // namespace platform::host
