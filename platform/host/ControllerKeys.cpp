/*
 * Turns controller presses into keystrokes and keeps at most one direction repeating. Press and
 * TakeDueRepeat both get their key from KeystrokeOf, so a repeat types the same key as the press
 * that began it.
 */
#include "platform/host/ControllerKeys.h"

#include "platform/KeyCodes.h"

namespace platform::host {
namespace {

bool IsDirection(ControllerButton button) {
  return button == ControllerButton::Up || button == ControllerButton::Down;
}

}  // namespace

Keystroke ControllerKeys::KeystrokeOf(ControllerButton button) const {
  const bool right = side_ == ControllerSide::Right;
  switch (button) {
    case ControllerButton::Up:
      return right ? Keystroke::Extended(ScanCodeUp) : Keystroke::Character(SmallLetterW);
    case ControllerButton::Down:
      return right ? Keystroke::Extended(ScanCodeDown) : Keystroke::Character(SmallLetterS);
    case ControllerButton::A:
    case ControllerButton::Start:
      return Keystroke::Character(EnterKey);
    case ControllerButton::B:
    case ControllerButton::Back:
      break;
  }
  return Keystroke::Character(EscapeKey);
}

Keystroke ControllerKeys::Press(ControllerButton button, Nanoseconds now) {
  if (IsDirection(button)) {
    // The newest direction takes over the repeat: with Up held, pressing Down repeats Down,
    // letting go of Up then changes nothing, and letting go of Down stops the repeat even if Up is
    // still held.
    repeating_ = button;
    repeat_.Start(now);
  }
  return KeystrokeOf(button);
}

void ControllerKeys::Release(ControllerButton button) {
  if (repeating_ != button) return;
  repeating_.reset();
  repeat_.Stop();
}

void ControllerKeys::ReleaseAll() {
  repeating_.reset();
  repeat_.Stop();
}

std::optional<Keystroke> ControllerKeys::TakeDueRepeat(Nanoseconds now) {
  if (!repeating_ || !repeat_.TakeDue(now)) return std::nullopt;
  return KeystrokeOf(*repeating_);
}

}  // namespace platform::host
