#pragma once
// Keys by name, as scripts and tests write them: "Enter", "Esc", "Space", "Up", "Down",
// "Left", "Right", or one printable character ("w", "H", "P").
#include <optional>
#include <string_view>

#include "KeyBuffer.h"
#include "KeyCodes.h"

namespace platform {

std::optional<Keystroke> KeystrokeNamed(std::string_view name);

}  // namespace platform
