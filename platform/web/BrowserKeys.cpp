#include "platform/web/BrowserKeys.h"

#include <cstdint>
#include <optional>

#include "platform/host/KeyboardEventCodes.h"
#include "platform/host/PcKeyTable.h"

namespace platform::web {
namespace {

using host::PcKey;

bool IsModifierKey(PcKey key) {
  return key == PcKey::LeftCtrl || key == PcKey::RightCtrl || key == PcKey::LeftAlt ||
         key == PcKey::RightAlt || key == PcKey::LeftWindows || key == PcKey::RightWindows ||
         key == PcKey::LeftShift || key == PcKey::RightShift;
}

bool IsKeypadDigitOrPeriod(PcKey key) {
  return host::KeypadDigit(key).has_value() || key == PcKey::KeypadPeriod;
}

}  // namespace

KeyAction HandleKeyDown(const BrowserKey& key, host::HostKeys& keys, host::Nanoseconds now) {
  std::optional<PcKey> pcKey = host::PcKeyOfCode(key.code);
  // Ctrl+Pause is the Break key; some browsers name its meaning "Cancel" and not its place.
  if (key.ctrl && key.key == "Cancel") pcKey = PcKey::Pause;
  if (!pcKey) return KeyAction::Browser;

  const std::optional<std::uint8_t> character = host::PrintableCharacterOf(key.key);
  host::KeyModifiers modifiers{.shift = key.shift, .ctrl = key.ctrl, .alt = key.alt};
  if (IsKeypadDigitOrPeriod(*pcKey)) {
    // The browser has applied Num Lock and Shift already: a digit means digits are on.
    modifiers.shift = false;
    modifiers.numLock = character.has_value();
  }
  const host::HostAction pageAction = host::HostActionOf(*pcKey, modifiers);
  if ((key.ctrl || key.alt || key.meta) && pageAction == host::HostAction::None) {
    // A modifier going down still ends the repeat of the key held before, as on the PC.
    if (IsModifierKey(*pcKey)) keys.KeyDown(*pcKey, host::KeyModifiers{}, std::nullopt, now);
    return KeyAction::Browser;
  }
  if (key.repeat) {
    keys.KeyDown(*pcKey, modifiers, character, now, true);
    const bool games =
        pageAction != host::HostAction::None || host::PcKeystroke(*pcKey, modifiers, character);
    return games ? KeyAction::Held : KeyAction::Browser;
  }
  const host::PressOutcome outcome = keys.KeyDown(*pcKey, modifiers, character, now);
  switch (outcome.action) {
    case host::HostAction::ToggleFullScreen:
      return KeyAction::ToggleFullScreen;
    case host::HostAction::CtrlBreak:
      return KeyAction::CtrlBreak;
    case host::HostAction::None:
      break;
  }
  return outcome.key ? KeyAction::Type : KeyAction::Browser;
}

void HandleKeyUp(std::string_view code, host::HostKeys& keys) {
  if (const auto pcKey = host::PcKeyOfCode(code)) keys.KeyUp(*pcKey);
}

}  // namespace platform::web
