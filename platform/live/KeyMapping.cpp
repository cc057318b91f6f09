#include "platform/live/KeyMapping.h"

#include <array>

namespace platform::live {
namespace {

struct ScanCodeKey {
  SDL_Scancode host;
  std::uint8_t scanCode;
};

// Keys without a character, by position.
constexpr std::array<ScanCodeKey, 20> NavigationKeys{{
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},     {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},
}};

// The keypad with NumLock off doubles as the navigation block; with NumLock on its digits
// arrive as text.
constexpr std::array<ScanCodeKey, 10> KeypadNavigationKeys{{
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
}};

struct CharacterKey {
  SDL_Scancode host;
  std::uint8_t code;
};

// Keys whose character is a control code: the host sends no text for them.
constexpr std::array<CharacterKey, 5> ControlCharacterKeys{{
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
}};

KeyDown Typed(const Keystroke& key) {
  return {KeyAction::Type, key};
}

}  // namespace

KeyDown TranslateKeyDown(SDL_Scancode scancode, std::uint16_t modifiers, bool repeat) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (scancode == SDL_SCANCODE_F11 || (alt && enter)) {
    // A held toggle key must not flicker between the modes.
    return {repeat ? KeyAction::Ignore : KeyAction::ToggleFullScreen, Keystroke::Character(0)};
  }
  if (scancode == SDL_SCANCODE_PAUSE && (modifiers & KMOD_CTRL) != 0) {
    return {KeyAction::CtrlBreak, Keystroke::Character(0)};
  }
  for (const CharacterKey& entry : ControlCharacterKeys) {
    if (entry.host == scancode) return Typed(Keystroke::Character(entry.code));
  }
  for (const ScanCodeKey& entry : NavigationKeys) {
    if (entry.host == scancode) return Typed(Keystroke::Extended(entry.scanCode));
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const ScanCodeKey& entry : KeypadNavigationKeys) {
      if (entry.host == scancode) return Typed(Keystroke::Extended(entry.scanCode));
    }
  }
  return {};
}

std::vector<Keystroke> TranslateText(std::string_view utf8) {
  std::vector<Keystroke> keys;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so skipping those bytes
    // skips whole non-ASCII characters.
    if (byte >= 32 && byte < 127) keys.push_back(Keystroke::Character(byte));
  }
  return keys;
}

}  // namespace platform::live
