#pragma once
// Browser keys to the game's key stream, as the live host maps its keys: a key whose
// `KeyboardEvent.key` is a printable character (after Shift and the keyboard layout) gives
// that character; a key without one is known by its position (`KeyboardEvent.code`) and
// gives 0 and the PC scan code. The page's own keys (full screen, Ctrl+Break) never reach
// the stream, and keys held with Ctrl, Alt or Meta are left to the browser.
#include <string_view>

#include "platform/KeyBuffer.h"

namespace platform::web {

enum class KeyAction {
  Browser,           // not the game's: the browser may act on it (shortcuts, devtools)
  Held,              // the game's key repeated by the browser: nothing, the page repeats itself
  Type,              // put `key` into the key stream
  ToggleFullScreen,  // F11, Alt+Enter
  CtrlBreak,
};

struct BrowserKey {
  std::string_view code;  // KeyboardEvent.code: the key's position, "KeyW", "ArrowUp"
  std::string_view key;   // KeyboardEvent.key: its meaning, "w", "W", "ArrowUp", "Enter"
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool repeat = false;  // the browser's own auto-repeat
};

struct KeyDown {
  KeyAction action = KeyAction::Browser;
  Keystroke key = Keystroke::Character(0);
};

KeyDown TranslateKeyDown(const BrowserKey& key);

}  // namespace platform::web
