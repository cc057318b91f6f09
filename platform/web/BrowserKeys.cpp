#include "platform/web/BrowserKeys.h"

#include <array>
#include <cstdint>

#include "platform/KeyCodes.h"

namespace platform::web {
namespace {

struct CodeKey {
  std::string_view code;
  std::uint8_t value;
};

// Keys whose character is a control code: their `key` is a name, not the character.
constexpr std::array<CodeKey, 5> ControlCharacterKeys{{
    {"Enter", EnterKey},
    {"NumpadEnter", EnterKey},
    {"Escape", EscapeKey},
    {"Backspace", 8},
    {"Tab", 9},
}};

// Keys without a character, by position; the keypad's with NumLock off, when its `key` is
// a name such as "ArrowUp" rather than a digit.
constexpr std::array<CodeKey, 30> ScanCodeKeys{{
    {"ArrowUp", ScanCodeUp},
    {"ArrowDown", ScanCodeDown},
    {"ArrowLeft", ScanCodeLeft},
    {"ArrowRight", ScanCodeRight},
    {"Home", 71},
    {"End", 79},
    {"PageUp", 73},
    {"PageDown", 81},
    {"Insert", 82},
    {"Delete", 83},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"Numpad8", ScanCodeUp},
    {"Numpad2", ScanCodeDown},
    {"Numpad4", ScanCodeLeft},
    {"Numpad6", ScanCodeRight},
    {"Numpad7", 71},
    {"Numpad1", 79},
    {"Numpad9", 73},
    {"Numpad3", 81},
    {"Numpad0", 82},
    {"NumpadDecimal", 83},
}};

// The character of a key whose `key` is one printable ASCII character; anything else
// (a name such as "Shift", or a letter beyond ASCII) gives none.
bool PrintableCharacter(std::string_view key, std::uint8_t& character) {
  if (key.size() != 1) return false;
  const auto byte = static_cast<unsigned char>(key[0]);
  if (byte < 32 || byte >= 127) return false;
  character = byte;
  return true;
}

}  // namespace

KeyDown TranslateKeyDown(const BrowserKey& key) {
  const bool enter = key.code == "Enter" || key.code == "NumpadEnter";
  if (key.code == "F11" || (key.alt && enter)) {
    // A held toggle key must not flicker between the modes.
    return {key.repeat ? KeyAction::Held : KeyAction::ToggleFullScreen};
  }
  // Ctrl+Pause is the Break key; browsers name its meaning "Pause" or "Cancel".
  if (key.ctrl && (key.code == "Pause" || key.key == "Cancel")) return {KeyAction::CtrlBreak};
  if (key.ctrl || key.alt || key.meta) return {};

  KeyDown down{KeyAction::Type};
  std::uint8_t character = 0;
  if (PrintableCharacter(key.key, character)) {
    down.key = Keystroke::Character(character);
  } else {
    bool found = false;
    for (const CodeKey& entry : ControlCharacterKeys) {
      if (entry.code == key.code) {
        down.key = Keystroke::Character(entry.value);
        found = true;
      }
    }
    for (const CodeKey& entry : ScanCodeKeys) {
      if (entry.code == key.code) {
        down.key = Keystroke::Extended(entry.value);
        found = true;
      }
    }
    if (!found) return {};
  }
  if (key.repeat) down.action = KeyAction::Held;
  return down;
}

}  // namespace platform::web
