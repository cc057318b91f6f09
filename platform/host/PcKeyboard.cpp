#include "platform/host/PcKeyboard.h"

namespace platform::host {
namespace {

bool IsAlt(PcKey key) {
  return key == PcKey::LeftAlt || key == PcKey::RightAlt;
}

}  // namespace

HostAction HostActionOf(PcKey key, KeyModifiers modifiers) {
  if (key == PcKey::F11) return HostAction::ToggleFullScreen;
  if (modifiers.alt && (key == PcKey::Enter || key == PcKey::KeypadEnter))
    return HostAction::ToggleFullScreen;
  // On the PC, Ctrl+Pause reaches the BIOS as Ctrl+Scroll Lock, its Break key of old.
  if (modifiers.ctrl && (key == PcKey::Pause || key == PcKey::ScrollLock)) return HostAction::CtrlBreak;
  return HostAction::None;
}

PressOutcome PcKeyboard::Press(PcKey key, KeyModifiers modifiers, std::optional<std::uint8_t> character,
                               Nanoseconds now, bool desktopRepeat) {
  if (desktopRepeat) return {};
  // Only the last key pressed repeats, also when it gives nothing itself (a Shift, say).
  lastPressed_ = key;
  repeat_.Stop();

  PressOutcome down;
  down.action = HostActionOf(key, modifiers);
  if (IsAlt(key)) {
    altCode_.reset();
  } else if (const auto digit = KeypadDigit(key); modifiers.alt && digit) {
    altCode_ = static_cast<std::uint8_t>(altCode_.value_or(0) * 10 + *digit);
  } else {
    altCode_.reset();
    if (down.action == HostAction::None) down.key = PcKeystroke(key, modifiers, character);
  }
  if (down.key) {
    repeated_ = *down.key;
    repeat_.Start(now);
  }
  return down;
}

std::optional<Keystroke> PcKeyboard::Release(PcKey key) {
  if (lastPressed_ == key) {
    lastPressed_.reset();
    repeat_.Stop();
  }
  if (!IsAlt(key) || !altCode_) return std::nullopt;
  const std::uint8_t code = *altCode_;
  altCode_.reset();
  // A code of 0 types nothing.
  if (code == 0) return std::nullopt;
  return Keystroke::Character(code);
}

void PcKeyboard::ReleaseAll() {
  lastPressed_.reset();
  repeat_.Stop();
  altCode_.reset();
}

std::optional<Keystroke> PcKeyboard::TakeDueRepeat(Nanoseconds now) {
  if (!repeat_.TakeDue(now)) return std::nullopt;
  return repeated_;
}

}  // namespace platform::host
