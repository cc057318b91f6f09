#include "platform/live/LiveKeyboard.h"

#include "platform/live/KeyMapping.h"

namespace platform::live {
namespace {

std::uint8_t LowerCase(std::uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

}  // namespace

host::HostAction LiveKeyboard::Handle(const SDL_Event& event, host::Nanoseconds now) {
  // SDL sends the text of a key right after the key itself, or not at all.
  if (event.type != SDL_TEXTINPUT) dropText_ = false;
  switch (event.type) {
    case SDL_KEYDOWN:
      SettlePending();
      return KeyDown(event.key, now);
    case SDL_KEYUP:
      SettlePending();
      if (const auto key = PcKeyOf(event.key.keysym.scancode)) keys_.KeyUp(*key);
      break;
    case SDL_TEXTINPUT:
      Text(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        SettlePending();
        keys_.KeyboardLost();
      }
      break;
    default:
      break;
  }
  return host::HostAction::None;
}

host::HostAction LiveKeyboard::KeyDown(const SDL_KeyboardEvent& event, host::Nanoseconds now) {
  const auto key = PcKeyOf(event.keysym.scancode);
  if (!key) return host::HostAction::None;
  const host::KeyModifiers modifiers = ModifiersOf(event.keysym.mod);
  if (event.repeat != 0) {
    keys_.KeyDown(*key, modifiers, std::nullopt, now, true);
    dropText_ = true;
    return host::HostAction::None;
  }
  if (host::TypesLayoutCharacter(*key) && !modifiers.ctrl &&
      (!modifiers.alt || MayBeAltGr(event.keysym.mod))) {
    // Down now (no other key repeats from here on); what it types comes with its text.
    host::KeyModifiers withoutAlt = modifiers;
    withoutAlt.alt = false;
    keys_.KeyDown(*key, withoutAlt, std::nullopt, now);
    pending_ = Pending{*key, modifiers, CharacterOf(event.keysym.sym), now};
    return host::HostAction::None;
  }
  // Ctrl and Alt act on the letter of the layout: the key's own symbol says which.
  const auto character =
      modifiers.ctrl || modifiers.alt ? CharacterOf(event.keysym.sym) : std::optional<std::uint8_t>();
  dropText_ = true;
  return keys_.KeyDown(*key, modifiers, character, now).action;
}

void LiveKeyboard::Text(const char* utf8) {
  if (pending_) {
    const Pending press = *pending_;
    pending_.reset();
    const auto character = host::PrintableCharacterOf(utf8);
    host::KeyModifiers modifiers = press.modifiers;
    // Right Alt that typed the key's own character is Alt; one that typed another
    // character (or one outside ASCII) was AltGr, and that character is the keystroke.
    if (modifiers.alt && !(character && press.symbol && LowerCase(*character) == LowerCase(*press.symbol))) {
      modifiers.alt = false;
    }
    keys_.KeyDown(press.key, modifiers, character, press.pressed);
    return;
  }
  if (dropText_) {
    dropText_ = false;
    return;
  }
  // Text without a key of its own (an input method's): typed as it is, once.
  for (const Keystroke& key : TranslateText(utf8))
    keys_.Type(key);
}

}  // namespace platform::live
