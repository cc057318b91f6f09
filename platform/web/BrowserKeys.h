#pragma once
// Browser keys in the PC's terms, for the shared keyboard (platform/host), as the live host
// does with SDL's: the key's position (`KeyboardEvent.code`) is the PC's key, the character
// its `key` types (after Shift and the keyboard layout) is the layout's character. Keys held
// with Ctrl, Alt or Meta are left to the browser (its shortcuts), but for the page's own
// keys (Alt+Enter for full screen, Ctrl+Pause as Ctrl-Break); so are keys that give the
// game nothing.
#include <string_view>

#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"

namespace platform::web {

// What became of a key event; the page mirrors these values (js/page.js).
enum class KeyAction {
  Browser,           // not the game's: the browser may act on it (shortcuts, devtools)
  Held,              // the game's key repeated by the browser: nothing, the keyboard repeats itself
  Type,              // it went into the key stream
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
  bool shift = false;
};

// A key went down at `now`: hands it to the host's keys; what the page is to do with it.
KeyAction HandleKeyDown(const BrowserKey& key, host::HostKeys& keys, host::Nanoseconds now);
// A key went up.
void HandleKeyUp(std::string_view code, host::HostKeys& keys);

}  // namespace platform::web
