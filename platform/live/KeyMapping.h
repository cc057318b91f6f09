#pragma once
// Host keys to the game's key stream. Keys with a character arrive as text (so Shift and the
// keyboard layout count) and give that character; keys without one are known by their
// position and give 0 and the PC scan code. The host's own keys (full screen, Ctrl+Break)
// never reach the stream.
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/KeyBuffer.h"

namespace platform::live {

enum class KeyAction {
  Ignore,            // a key that gives nothing here (a character key: its text follows)
  Type,              // put `key` into the key stream
  ToggleFullScreen,  // Alt+Enter, F11
  CtrlBreak,
};

struct KeyDown {
  KeyAction action = KeyAction::Ignore;
  Keystroke key = Keystroke::Character(0);
};

// A key going down; modifiers are SDL's KMOD_* bits, repeat is true for auto-repeat.
KeyDown TranslateKeyDown(SDL_Scancode scancode, std::uint16_t modifiers, bool repeat);

// Typed text (UTF-8) to keystrokes: one per ASCII character; anything else gives nothing.
std::vector<Keystroke> TranslateText(std::string_view utf8);

}  // namespace platform::live
