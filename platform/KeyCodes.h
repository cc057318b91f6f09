#pragma once
// The key codes that the game compares, as ReadKey returns them. A key without a character
// arrives as 0 and then its scan code; the game tests each byte by itself, so the capital
// letters H and P, whose codes equal the scan codes of Up and Down, act as those arrows.
#include <cstdint>

namespace platform {

inline constexpr std::uint8_t EnterKey = 13;
inline constexpr std::uint8_t EscapeKey = 27;
inline constexpr std::uint8_t SpaceKey = 32;
inline constexpr std::uint8_t SmallLetterS = 's';  // 115
inline constexpr std::uint8_t SmallLetterW = 'w';  // 119

// Second bytes of the arrow keys.
inline constexpr std::uint8_t ScanCodeUp = 72;  // also the capital letter H
inline constexpr std::uint8_t ScanCodeLeft = 75;
inline constexpr std::uint8_t ScanCodeRight = 77;
inline constexpr std::uint8_t ScanCodeDown = 80;  // also the capital letter P

static_assert(ScanCodeUp == 'H' && ScanCodeDown == 'P');

}  // namespace platform
