#include "platform/host/PcKeyTable.h"

#include <array>

#include "platform/KeyCodes.h"

namespace platform::host {
namespace {

// One column of the table: nothing, the layout's character, or a fixed keystroke (a
// character, or 0 and a scan code).
struct Code {
  enum class Kind : std::uint8_t { Nothing, Layout, Character, Zero } kind = Kind::Nothing;
  std::uint8_t value = 0;  // the character, or the code after the 0
};

constexpr Code Nothing{};
constexpr Code Layout{Code::Kind::Layout};
constexpr Code Char(std::uint8_t character) {
  return {Code::Kind::Character, character};
}
// A key without a character: 0, then this code.
constexpr Code Zero(std::uint8_t scanCode) {
  return {Code::Kind::Zero, scanCode};
}

struct Row {
  PcKey key;
  Code normal;
  Code shift;
  Code ctrl;
  Code alt;
  // The keypad's digit keys: Num Lock swaps the normal and the shifted column.
  bool numLockSwaps = false;
};

// The letter keys in alphabetical order: Ctrl and Alt with a letter follow the letter the
// layout types, wherever its key is.
constexpr std::array<PcKey, 26> LetterKeys{
    PcKey::A, PcKey::B, PcKey::C, PcKey::D, PcKey::E, PcKey::F, PcKey::G, PcKey::H, PcKey::I,
    PcKey::J, PcKey::K, PcKey::L, PcKey::M, PcKey::N, PcKey::O, PcKey::P, PcKey::Q, PcKey::R,
    PcKey::S, PcKey::T, PcKey::U, PcKey::V, PcKey::W, PcKey::X, PcKey::Y, PcKey::Z,
};

// Every key that gives anything, but the letters. Alt with a keypad digit types nothing at
// once: the digits make up a character code that comes when Alt is let go (PcKeyboard).
constexpr Row Rows[] = {
    {PcKey::Escape, Char(EscapeKey), Char(EscapeKey), Char(EscapeKey), Nothing},
    {PcKey::Digit1, Layout, Layout, Nothing, Zero(120)},
    {PcKey::Digit2, Layout, Layout, Zero(3), Zero(121)},
    {PcKey::Digit3, Layout, Layout, Nothing, Zero(122)},
    {PcKey::Digit4, Layout, Layout, Nothing, Zero(123)},
    {PcKey::Digit5, Layout, Layout, Nothing, Zero(124)},
    {PcKey::Digit6, Layout, Layout, Char(30), Zero(125)},
    {PcKey::Digit7, Layout, Layout, Nothing, Zero(126)},
    {PcKey::Digit8, Layout, Layout, Nothing, Zero(127)},
    {PcKey::Digit9, Layout, Layout, Nothing, Zero(128)},
    {PcKey::Digit0, Layout, Layout, Nothing, Zero(129)},
    {PcKey::Minus, Layout, Layout, Char(31), Zero(130)},
    {PcKey::Equals, Layout, Layout, Nothing, Zero(131)},
    {PcKey::Backspace, Char(8), Char(8), Char(127), Nothing},
    {PcKey::Tab, Char(9), Zero(15), Nothing, Nothing},
    {PcKey::LeftBracket, Layout, Layout, Char(27), Nothing},
    {PcKey::RightBracket, Layout, Layout, Char(29), Nothing},
    {PcKey::Enter, Char(EnterKey), Char(EnterKey), Char(10), Nothing},
    {PcKey::Semicolon, Layout, Layout, Nothing, Nothing},
    {PcKey::Apostrophe, Layout, Layout, Nothing, Nothing},
    {PcKey::Backquote, Layout, Layout, Nothing, Nothing},
    {PcKey::Backslash, Layout, Layout, Char(28), Nothing},
    {PcKey::Comma, Layout, Layout, Nothing, Nothing},
    {PcKey::Period, Layout, Layout, Nothing, Nothing},
    {PcKey::Slash, Layout, Layout, Nothing, Nothing},
    {PcKey::ExtraBackslash, Layout, Layout, Nothing, Nothing},
    {PcKey::KeypadMultiply, Char('*'), Char('*'), Nothing, Nothing},
    {PcKey::Space, Layout, Layout, Char(SpaceKey), Char(SpaceKey)},
    {PcKey::F1, Zero(59), Zero(84), Zero(94), Zero(104)},
    {PcKey::F2, Zero(60), Zero(85), Zero(95), Zero(105)},
    {PcKey::F3, Zero(61), Zero(86), Zero(96), Zero(106)},
    {PcKey::F4, Zero(62), Zero(87), Zero(97), Zero(107)},
    {PcKey::F5, Zero(63), Zero(88), Zero(98), Zero(108)},
    {PcKey::F6, Zero(64), Zero(89), Zero(99), Zero(109)},
    {PcKey::F7, Zero(65), Zero(90), Zero(100), Zero(110)},
    {PcKey::F8, Zero(66), Zero(91), Zero(101), Zero(111)},
    {PcKey::F9, Zero(67), Zero(92), Zero(102), Zero(112)},
    {PcKey::F10, Zero(68), Zero(93), Zero(103), Zero(113)},
    {PcKey::Keypad7, Zero(71), Char('7'), Zero(119), Nothing, true},
    {PcKey::Keypad8, Zero(ScanCodeUp), Char('8'), Nothing, Nothing, true},
    {PcKey::Keypad9, Zero(73), Char('9'), Zero(132), Nothing, true},
    {PcKey::KeypadMinus, Char('-'), Char('-'), Nothing, Nothing},
    {PcKey::Keypad4, Zero(ScanCodeLeft), Char('4'), Zero(115), Nothing, true},
    {PcKey::Keypad5, Nothing, Char('5'), Nothing, Nothing, true},
    {PcKey::Keypad6, Zero(ScanCodeRight), Char('6'), Zero(116), Nothing, true},
    {PcKey::KeypadPlus, Char('+'), Char('+'), Nothing, Nothing},
    {PcKey::Keypad1, Zero(79), Char('1'), Zero(117), Nothing, true},
    {PcKey::Keypad2, Zero(ScanCodeDown), Char('2'), Nothing, Nothing, true},
    {PcKey::Keypad3, Zero(81), Char('3'), Zero(118), Nothing, true},
    {PcKey::Keypad0, Zero(82), Char('0'), Nothing, Nothing, true},
    {PcKey::KeypadPeriod, Zero(83), Char('.'), Nothing, Nothing, true},
    {PcKey::KeypadEnter, Char(EnterKey), Char(EnterKey), Char(10), Nothing},
    {PcKey::KeypadDivide, Char('/'), Char('/'), Nothing, Nothing},
    // Alone or with Shift it prints the screen, which types nothing.
    {PcKey::PrintScreen, Nothing, Nothing, Zero(114), Nothing},
    // The cursor block gives the keypad's cursor codes whatever Num Lock and Shift say.
    {PcKey::Home, Zero(71), Zero(71), Zero(119), Nothing},
    {PcKey::Up, Zero(ScanCodeUp), Zero(ScanCodeUp), Nothing, Nothing},
    {PcKey::PageUp, Zero(73), Zero(73), Zero(132), Nothing},
    {PcKey::Left, Zero(ScanCodeLeft), Zero(ScanCodeLeft), Zero(115), Nothing},
    {PcKey::Right, Zero(ScanCodeRight), Zero(ScanCodeRight), Zero(116), Nothing},
    {PcKey::End, Zero(79), Zero(79), Zero(117), Nothing},
    {PcKey::Down, Zero(ScanCodeDown), Zero(ScanCodeDown), Nothing, Nothing},
    {PcKey::PageDown, Zero(81), Zero(81), Zero(118), Nothing},
    {PcKey::Insert, Zero(82), Zero(82), Nothing, Nothing},
    {PcKey::Delete, Zero(83), Zero(83), Nothing, Nothing},
};

constexpr std::array<PcKey, 10> KeypadDigitKeys{
    PcKey::Keypad0, PcKey::Keypad1, PcKey::Keypad2, PcKey::Keypad3, PcKey::Keypad4,
    PcKey::Keypad5, PcKey::Keypad6, PcKey::Keypad7, PcKey::Keypad8, PcKey::Keypad9,
};

std::optional<std::uint8_t> Printable(std::optional<std::uint8_t> character) {
  if (character && IsPrintableCharacter(*character)) return character;
  return std::nullopt;
}

// The letter (0 for a, 25 for z) of a character, if it is one.
std::optional<int> LetterIndex(std::optional<std::uint8_t> character) {
  if (!character) return std::nullopt;
  if (*character >= 'a' && *character <= 'z') return *character - 'a';
  if (*character >= 'A' && *character <= 'Z') return *character - 'A';
  return std::nullopt;
}

std::optional<int> LetterIndex(PcKey key) {
  for (std::size_t i = 0; i < LetterKeys.size(); ++i) {
    if (LetterKeys[i] == key) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<Keystroke> Give(const Code& code, std::optional<std::uint8_t> character) {
  switch (code.kind) {
    case Code::Kind::Character:
      return Keystroke::Character(code.value);
    case Code::Kind::Zero:
      return Keystroke::Extended(code.value);
    case Code::Kind::Layout:
      if (character) return Keystroke::Character(*character);
      return std::nullopt;
    case Code::Kind::Nothing:
      break;
  }
  return std::nullopt;
}

// With Shift or Caps Lock the layout's character already says which case it is.
std::optional<Keystroke> LetterKeystroke(int letter, KeyModifiers modifiers,
                                         std::optional<std::uint8_t> character) {
  if (modifiers.alt) return Keystroke::Extended(ScanCodeOf(LetterKeys[static_cast<std::size_t>(letter)]));
  if (modifiers.ctrl) return Keystroke::Character(static_cast<std::uint8_t>(letter + 1));
  if (character) return Keystroke::Character(*character);
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> PcKeystroke(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> typed) {
  const std::optional<std::uint8_t> character = Printable(typed);
  // Ctrl and Alt act on the letter the layout types; a letter key whose layout types
  // something else keeps its own letter.
  if (modifiers.alt || modifiers.ctrl) {
    if (const auto letter = LetterIndex(character)) return LetterKeystroke(*letter, modifiers, character);
  }
  if (const auto letter = LetterIndex(key)) return LetterKeystroke(*letter, modifiers, character);

  for (const Row& row : Rows) {
    if (row.key != key) continue;
    if (modifiers.alt) return Give(row.alt, character);
    if (modifiers.ctrl) return Give(row.ctrl, character);
    const bool shifted = row.numLockSwaps ? modifiers.shift != modifiers.numLock : modifiers.shift;
    return Give(shifted ? row.shift : row.normal, character);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> PrintableCharacterOf(std::string_view text) {
  if (text.size() != 1 || !IsPrintableCharacter(static_cast<unsigned char>(text[0]))) return std::nullopt;
  return static_cast<std::uint8_t>(text[0]);
}

bool TypesLayoutCharacter(PcKey key) {
  if (LetterIndex(key)) return true;
  for (const Row& row : Rows) {
    if (row.key == key) return row.normal.kind == Code::Kind::Layout;
  }
  return false;
}

std::optional<std::uint8_t> KeypadDigit(PcKey key) {
  for (std::size_t digit = 0; digit < KeypadDigitKeys.size(); ++digit) {
    if (KeypadDigitKeys[digit] == key) return static_cast<std::uint8_t>(digit);
  }
  return std::nullopt;
}

}  // namespace platform::host
