#pragma once
// A host's keys as one source of keystrokes for its console: the keyboard (PcKeyboard) and
// two game controllers, the first playing the right side, the second the left. The host
// reports what goes down and up; this hands the keystrokes, Ctrl-Break included, and the
// repeats of held keys and directions when they are due, to the console, which puts them on
// the game's timeline. The console wakes for the repeats: NextRepeat says when.
#include <array>
#include <cstddef>
#include <optional>

#include "platform/KeyBuffer.h"
#include "platform/host/ControllerKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PcKeyboard.h"

namespace platform::host {

// Where a host's keystrokes go as they are taken in.
class KeystrokeSink {
 public:
  virtual void TakeKey(const Keystroke& key) = 0;
  virtual void TakeBreak() = 0;

 protected:
  ~KeystrokeSink() = default;
};

class HostKeys {
 public:
  static constexpr std::size_t ControllerSlots = 2;

  explicit HostKeys(KeystrokeSink& sink) : sink_(sink) {}

  // A keyboard key went down (as for PcKeyboard::Press). Hands on what it gives, a
  // Ctrl-Break too. The outcome's action tells the host what else to do.
  PressOutcome KeyDown(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> character,
                       Nanoseconds now, bool desktopRepeat = false);
  void KeyUp(PcKey key);
  // The keyboard went elsewhere (the window lost the focus): nothing is held any more.
  void KeyboardLost() { keyboard_.ReleaseAll(); }

  // A keystroke that came without a key (text an input method composed).
  void Type(const Keystroke& key) { sink_.TakeKey(key); }

  // Controller slot 0 plays the right side, slot 1 the left.
  void ControllerDown(std::size_t slot, ControllerButton button, Nanoseconds now);
  void ControllerUp(std::size_t slot, ControllerButton button);
  // The controller in this slot was pulled out: nothing of it is held any more.
  void ControllerGone(std::size_t slot);

  // Hands on every repeat due by `now`, the earliest first.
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

  KeystrokeSink& sink_;
  PcKeyboard keyboard_;
  std::array<ControllerKeys, ControllerSlots> controllers_{ControllerKeys(ControllerSide::Right),
                                                           ControllerKeys(ControllerSide::Left)};
};

}  // namespace platform::host
