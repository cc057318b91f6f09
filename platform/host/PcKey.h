#pragma once
// The keys of a PC keyboard (the 102-key layout), known by position: each value is the
// key's scan code as the keyboard sends it, with 0xE000 added for the keys whose code comes
// after an 0xE0 prefix (the separate cursor block, right Ctrl and Alt, keypad Enter and /).
// Hosts map their own key identifiers to these; the key table and the repeat work on them.
#include <cstdint>

namespace platform::host {

enum class PcKey : std::uint16_t {
  Escape = 0x01,
  Digit1 = 0x02,
  Digit2 = 0x03,
  Digit3 = 0x04,
  Digit4 = 0x05,
  Digit5 = 0x06,
  Digit6 = 0x07,
  Digit7 = 0x08,
  Digit8 = 0x09,
  Digit9 = 0x0A,
  Digit0 = 0x0B,
  Minus = 0x0C,
  Equals = 0x0D,
  Backspace = 0x0E,
  Tab = 0x0F,
  Q = 0x10,
  W = 0x11,
  E = 0x12,
  R = 0x13,
  T = 0x14,
  Y = 0x15,
  U = 0x16,
  I = 0x17,
  O = 0x18,
  P = 0x19,
  LeftBracket = 0x1A,
  RightBracket = 0x1B,
  Enter = 0x1C,
  LeftCtrl = 0x1D,
  A = 0x1E,
  S = 0x1F,
  D = 0x20,
  F = 0x21,
  G = 0x22,
  H = 0x23,
  J = 0x24,
  K = 0x25,
  L = 0x26,
  Semicolon = 0x27,
  Apostrophe = 0x28,
  Backquote = 0x29,
  LeftShift = 0x2A,
  Backslash = 0x2B,
  Z = 0x2C,
  X = 0x2D,
  C = 0x2E,
  V = 0x2F,
  B = 0x30,
  N = 0x31,
  M = 0x32,
  Comma = 0x33,
  Period = 0x34,
  Slash = 0x35,
  RightShift = 0x36,
  KeypadMultiply = 0x37,
  LeftAlt = 0x38,
  Space = 0x39,
  CapsLock = 0x3A,
  F1 = 0x3B,
  F2 = 0x3C,
  F3 = 0x3D,
  F4 = 0x3E,
  F5 = 0x3F,
  F6 = 0x40,
  F7 = 0x41,
  F8 = 0x42,
  F9 = 0x43,
  F10 = 0x44,
  NumLock = 0x45,
  ScrollLock = 0x46,
  Keypad7 = 0x47,
  Keypad8 = 0x48,
  Keypad9 = 0x49,
  KeypadMinus = 0x4A,
  Keypad4 = 0x4B,
  Keypad5 = 0x4C,
  Keypad6 = 0x4D,
  KeypadPlus = 0x4E,
  Keypad1 = 0x4F,
  Keypad2 = 0x50,
  Keypad3 = 0x51,
  Keypad0 = 0x52,
  KeypadPeriod = 0x53,
  ExtraBackslash = 0x56,  // the 102nd key, beside the left Shift
  F11 = 0x57,
  F12 = 0x58,
  KeypadEnter = 0xE01C,
  RightCtrl = 0xE01D,
  KeypadDivide = 0xE035,
  PrintScreen = 0xE037,
  RightAlt = 0xE038,
  Home = 0xE047,
  Up = 0xE048,
  PageUp = 0xE049,
  Left = 0xE04B,
  Right = 0xE04D,
  End = 0xE04F,
  Down = 0xE050,
  PageDown = 0xE051,
  Insert = 0xE052,
  Delete = 0xE053,
  LeftWindows = 0xE05B,
  RightWindows = 0xE05C,
  Menu = 0xE05D,
  Pause = 0xE145,  // sends 0xE1 0x1D 0x45: no ordinary code of its own
};

// The scan code without its prefix: the cursor block shares its codes with the keypad.
constexpr std::uint8_t ScanCodeOf(PcKey key) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(key) & 0xFF);
}

// A key of the block that sends a prefix before its code.
constexpr bool IsPrefixed(PcKey key) {
  return static_cast<std::uint16_t>(key) > 0xFF;
}

}  // namespace platform::host
