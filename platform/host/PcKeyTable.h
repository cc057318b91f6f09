#pragma once
// The PC's key table: what one key going down puts into the key stream, as the PC's BIOS
// gives it to a program that reads the keyboard the ordinary way. Keys that type a
// character give the character the desktop's layout types (so Shift, Caps Lock and the
// layout count); Ctrl with a letter gives 1 to 26, Alt with a letter 0 and the letter's
// scan code; Enter, Escape, Backspace, Tab, the keypad, the cursor block and the function
// keys give the PC's codes with and without Num Lock, Shift, Ctrl and Alt; a key or a
// combination the PC has no code for gives nothing.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/KeyBuffer.h"
#include "platform/host/PcKey.h"

namespace platform::host {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool numLock = false;
};

// The characters a layout can give the table: printable ASCII, 32 to 126.
constexpr bool IsPrintableCharacter(std::uint32_t c) {
  return c >= 32 && c < 127;
}

// The character of a text (as a host's key event or text event carries it) that is exactly
// one printable ASCII character; nothing for anything else (a key's name such as "Shift",
// a letter beyond ASCII).
std::optional<std::uint8_t> PrintableCharacterOf(std::string_view text);

// `character` is what the desktop's layout types for this key as it is pressed now (with
// Shift and Caps Lock, without Ctrl and Alt), if it types a printable ASCII character
// (32 to 126); anything else counts as none.
std::optional<Keystroke> PcKeystroke(PcKey key, KeyModifiers modifiers,
                                     std::optional<std::uint8_t> character);

// Whether the key types the layout's character (without Ctrl and Alt): the letters, the
// digit row, the punctuation keys and Space.
bool TypesLayoutCharacter(PcKey key);

// The digit of a keypad digit key (the keys that, with Alt held, type a character by its
// decimal code), or nothing for any other key.
std::optional<std::uint8_t> KeypadDigit(PcKey key);

}  // namespace platform::host
