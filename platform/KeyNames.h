#pragma once
// Keys by name, as scripts and tests write them: "Enter", "Esc", "Space", "Up", "Down",
// "Left", "Right", or one printable character ("w", "H", "P").
#include <optional>
#include <string_view>

#include "KeyBuffer.h"

namespace platform {

inline constexpr std::uint8_t ScanCodeUp = 72;
inline constexpr std::uint8_t ScanCodeDown = 80;
inline constexpr std::uint8_t ScanCodeLeft = 75;
inline constexpr std::uint8_t ScanCodeRight = 77;

std::optional<Keystroke> KeystrokeNamed(std::string_view name);

}  // namespace platform
