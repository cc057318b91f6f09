/*
 * Turns what SDL reports about the keyboard into the terms of the PC's key table. A key press is
 * split into its position (PcKeyOf), the modifiers held (ModifiersOf) and the character its
 * keycode stands for (CharacterOf), while typed text goes straight to keystrokes through
 * TranslateText. The functions share no changing state and can be called in any order; what has no
 * PC counterpart comes back as nothing or is left out.
 */
#include "platform/live/KeyMapping.h"

#include <utility>

namespace platform::live {
namespace {

using host::PcKey;

// SDL scancodes name positions by the US layout, whatever the desktop's layout prints on the keys:
// on a German keyboard the key marked Z is SDL_SCANCODE_Y and so becomes PcKey::Y. The characters
// typed must come from elsewhere. Two scancodes may share one PcKey, as both backslash positions
// do, so the table cannot be turned round to find a single scancode.
constexpr std::pair<SDL_Scancode, PcKey> Positions[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::Escape},
    {SDL_SCANCODE_1, PcKey::Digit1},
    {SDL_SCANCODE_2, PcKey::Digit2},
    {SDL_SCANCODE_3, PcKey::Digit3},
    {SDL_SCANCODE_4, PcKey::Digit4},
    {SDL_SCANCODE_5, PcKey::Digit5},
    {SDL_SCANCODE_6, PcKey::Digit6},
    {SDL_SCANCODE_7, PcKey::Digit7},
    {SDL_SCANCODE_8, PcKey::Digit8},
    {SDL_SCANCODE_9, PcKey::Digit9},
    {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},
    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},
    {SDL_SCANCODE_Q, PcKey::Q},
    {SDL_SCANCODE_W, PcKey::W},
    {SDL_SCANCODE_E, PcKey::E},
    {SDL_SCANCODE_R, PcKey::R},
    {SDL_SCANCODE_T, PcKey::T},
    {SDL_SCANCODE_Y, PcKey::Y},
    {SDL_SCANCODE_U, PcKey::U},
    {SDL_SCANCODE_I, PcKey::I},
    {SDL_SCANCODE_O, PcKey::O},
    {SDL_SCANCODE_P, PcKey::P},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_LCTRL, PcKey::LeftCtrl},
    {SDL_SCANCODE_A, PcKey::A},
    {SDL_SCANCODE_S, PcKey::S},
    {SDL_SCANCODE_D, PcKey::D},
    {SDL_SCANCODE_F, PcKey::F},
    {SDL_SCANCODE_G, PcKey::G},
    {SDL_SCANCODE_H, PcKey::H},
    {SDL_SCANCODE_J, PcKey::J},
    {SDL_SCANCODE_K, PcKey::K},
    {SDL_SCANCODE_L, PcKey::L},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::Backquote},
    {SDL_SCANCODE_LSHIFT, PcKey::LeftShift},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    // The key left of Enter on ISO keyboards sends the PC the backslash key's code.
    {SDL_SCANCODE_NONUSHASH, PcKey::Backslash},
    {SDL_SCANCODE_Z, PcKey::Z},
    {SDL_SCANCODE_X, PcKey::X},
    {SDL_SCANCODE_C, PcKey::C},
    {SDL_SCANCODE_V, PcKey::V},
    {SDL_SCANCODE_B, PcKey::B},
    {SDL_SCANCODE_N, PcKey::N},
    {SDL_SCANCODE_M, PcKey::M},
    {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},
    {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_RSHIFT, PcKey::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::KeypadMultiply},
    {SDL_SCANCODE_LALT, PcKey::LeftAlt},
    {SDL_SCANCODE_SPACE, PcKey::Space},
    {SDL_SCANCODE_CAPSLOCK, PcKey::CapsLock},
    {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::ScrollLock},
    {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDL_SCANCODE_KP_8, PcKey::Keypad8},
    {SDL_SCANCODE_KP_9, PcKey::Keypad9},
    {SDL_SCANCODE_KP_MINUS, PcKey::KeypadMinus},
    {SDL_SCANCODE_KP_4, PcKey::Keypad4},
    {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Keypad6},
    {SDL_SCANCODE_KP_PLUS, PcKey::KeypadPlus},
    {SDL_SCANCODE_KP_1, PcKey::Keypad1},
    {SDL_SCANCODE_KP_2, PcKey::Keypad2},
    {SDL_SCANCODE_KP_3, PcKey::Keypad3},
    {SDL_SCANCODE_KP_0, PcKey::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::ExtraBackslash},
    {SDL_SCANCODE_F11, PcKey::F11},
    {SDL_SCANCODE_F12, PcKey::F12},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
    {SDL_SCANCODE_RCTRL, PcKey::RightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::KeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::PrintScreen},
    {SDL_SCANCODE_RALT, PcKey::RightAlt},
    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},
    {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_LGUI, PcKey::LeftWindows},
    {SDL_SCANCODE_RGUI, PcKey::RightWindows},
    {SDL_SCANCODE_APPLICATION, PcKey::Menu},
    {SDL_SCANCODE_PAUSE, PcKey::Pause},
};

}  // namespace

// Searches the table from the top, so if a scancode were ever listed twice the first entry would
// win. A key not listed, such as a media key, gives nothing.
std::optional<host::PcKey> PcKeyOf(SDL_Scancode scancode) {
  for (const auto& [sdl, pc] : Positions) {
    if (sdl == scancode) return pc;
  }
  return std::nullopt;
}

// The SHIFT, CTRL and ALT masks each cover the left and the right key, so either one sets the
// flag. KMOD_NUM tells whether Num Lock is on, not whether its key is held down.
host::KeyModifiers ModifiersOf(std::uint16_t modifiers) {
  return {
      .shift = (modifiers & KMOD_SHIFT) != 0,
      .ctrl = (modifiers & KMOD_CTRL) != 0,
      .alt = (modifiers & KMOD_ALT) != 0,
      .numLock = (modifiers & KMOD_NUM) != 0,
  };
}

// AltGr shows up either as KMOD_MODE or as the right Alt alone, depending on the platform and
// layout. With the left Alt also down and no KMOD_MODE, the answer is no. The right Alt of a
// layout without AltGr looks the same, so a yes is only a possibility.
bool MayBeAltGr(std::uint16_t modifiers) {
  return (modifiers & KMOD_MODE) != 0 || ((modifiers & KMOD_RALT) != 0 && (modifiers & KMOD_LALT) == 0);
}

std::optional<std::uint8_t> CharacterOf(SDL_Keycode symbol) {
  // SDL_Keycode is signed, so negatives are turned away before the cast. Keys without a character,
  // such as F1, have keycodes with bit 30 set, far above 126, and Enter (13) and Delete (127) fall
  // outside the range too. In SDL 2 the keycode takes no account of Shift: the A key of a US
  // layout gives 97 either way.
  if (symbol < 0 || !host::IsPrintableCharacter(static_cast<std::uint32_t>(symbol))) return std::nullopt;
  return static_cast<std::uint8_t>(symbol);
}

// Keeps the order of the text and drops control characters as well as anything beyond ASCII. The
// bytes 61 C3 A9 31 (a, e with an acute accent, 1) give two keystrokes, for a and 1. Empty text
// gives an empty list.
std::vector<Keystroke> TranslateText(std::string_view utf8) {
  std::vector<Keystroke> keys;
  for (const char c : utf8) {
    // Plain char may be signed; as an unsigned char the byte keeps its value from 0 to 255.
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so skipping those bytes
    // skips whole non-ASCII characters.
    if (host::IsPrintableCharacter(byte)) keys.push_back(Keystroke::Character(byte));
  }
  return keys;
}

}  // namespace platform::live
