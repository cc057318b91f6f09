#pragma once
// SDL's keys in the PC's terms: SDL's scan codes (positions) as the PC's keys, SDL's
// modifier bits as the PC's, and SDL's text and key symbols as the characters the layout
// types. What keys then give is the shared keyboard's business (platform/host).
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/KeyBuffer.h"
#include "platform/host/PcKey.h"
#include "platform/host/PcKeyTable.h"

namespace platform::live {

// The PC's key at this position; nothing for keys a PC keyboard does not have.
std::optional<host::PcKey> PcKeyOf(SDL_Scancode scancode);

// SDL's KMOD_* bits as Shift, Ctrl, Alt and Num Lock.
host::KeyModifiers ModifiersOf(std::uint16_t modifiers);

// Right Alt alone (or Mode Switch): on many layouts AltGr, which types characters of its
// own; the text that follows tells whether it did.
bool MayBeAltGr(std::uint16_t modifiers);

// The character of a key's symbol on the layout (SDL_Keycode), if it is printable ASCII.
std::optional<std::uint8_t> CharacterOf(SDL_Keycode symbol);

// Typed text (UTF-8) to keystrokes: one per printable ASCII character; anything else
// gives nothing.
std::vector<Keystroke> TranslateText(std::string_view utf8);

}  // namespace platform::live
