#pragma once
// The PC's keyboard as a host sees it: keys going down and up, with the modifiers and the
// character the desktop's layout types, become keystrokes by the PC's key table, and the
// last key pressed repeats at the PC's own rate while it is held; the desktop's repeats
// count for nothing. The host's own keys (full screen, Ctrl-Break) are told apart here so
// that every host has the same ones, and they never reach the key stream.
#include <cstdint>
#include <optional>

#include "platform/KeyBuffer.h"
#include "platform/host/KeyRepeat.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PcKey.h"
#include "platform/host/PcKeyTable.h"

namespace platform::host {

enum class HostAction {
  None,
  ToggleFullScreen,  // F11, Alt+Enter
  CtrlBreak,         // Ctrl+Pause, Ctrl+Scroll Lock
};

// What one key going down gave.
struct PressOutcome {
  HostAction action = HostAction::None;
  std::optional<Keystroke> key;  // for the key stream
};

// The host's action for a key going down with these modifiers, if it is one of its keys.
HostAction HostActionOf(PcKey key, KeyModifiers modifiers);

class PcKeyboard {
 public:
  // A key went down at `now`. desktopRepeat: the desktop's own repeat of a held key, which
  // gives nothing (the repeats come from TakeDueRepeat). `character` as for PcKeystroke.
  PressOutcome Press(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> character,
                     Nanoseconds now, bool desktopRepeat = false);
  // A key went up. Letting go of Alt after digits on the keypad types the character whose
  // decimal code they make up.
  std::optional<Keystroke> Release(PcKey key);
  // Every key is up (the window lost the keyboard): nothing repeats.
  void ReleaseAll();

  // When the held key next repeats, if it does.
  std::optional<Nanoseconds> NextRepeat() const { return repeat_.NextDue(); }
  // The held key's keystroke again, when a repeat is due at `now`; call until it gives
  // nothing to take every repeat that is due.
  std::optional<Keystroke> TakeDueRepeat(Nanoseconds now);

 private:
  std::optional<PcKey> lastPressed_;  // the key that repeats while it is held
  Keystroke repeated_ = Keystroke::Character(0);
  KeyRepeat repeat_;
  std::optional<std::uint8_t> altCode_;  // the code typed so far on the keypad with Alt
};

}  // namespace platform::host
