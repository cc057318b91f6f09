#pragma once
// The standard 16-colour EGA/VGA default palette, and the names of its colours. The game
// never changes it.
#include <array>
#include <cstdint>

namespace platform {

// The sixteen colour indices by the names of the default palette.
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t Green = 2;
inline constexpr std::uint8_t Cyan = 3;
inline constexpr std::uint8_t Red = 4;
inline constexpr std::uint8_t Magenta = 5;
inline constexpr std::uint8_t Brown = 6;
inline constexpr std::uint8_t LightGray = 7;
inline constexpr std::uint8_t DarkGray = 8;
inline constexpr std::uint8_t LightBlue = 9;
inline constexpr std::uint8_t LightGreen = 10;
inline constexpr std::uint8_t LightCyan = 11;
inline constexpr std::uint8_t LightRed = 12;
inline constexpr std::uint8_t LightMagenta = 13;
inline constexpr std::uint8_t Yellow = 14;
inline constexpr std::uint8_t White = 15;

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

inline constexpr std::array<Rgb, 16> DefaultPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace platform
