/*
 * Maps a key name to the keystroke it stands for, matching case exactly and giving nullopt for an
 * empty or unknown name.
 */
#include "platform/KeyNames.h"

namespace platform {

std::optional<Keystroke> KeystrokeNamed(std::string_view name) {
  if (name == "Enter") return Keystroke::Character(EnterKey);
  if (name == "Esc") return Keystroke::Character(EscapeKey);
  if (name == "Space") return Keystroke::Character(SpaceKey);
  if (name == "Up") return Keystroke::Extended(ScanCodeUp);
  if (name == "Down") return Keystroke::Extended(ScanCodeDown);
  if (name == "Left") return Keystroke::Extended(ScanCodeLeft);
  if (name == "Right") return Keystroke::Extended(ScanCodeRight);
  // Printable ASCII without the blank, which has to be written as Space; bytes above 126 fail
  // whether char is signed or not.
  if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
    return Keystroke::Character(static_cast<std::uint8_t>(name[0]));
  }
  return std::nullopt;
}

}  // namespace platform
