#pragma once
// Rectangular regions of a surface and the palette colours the game's screens use, shared
// by the tests that compare what the game drew with pictures drawn on a fresh surface.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace screen_region {

inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t Cyan = 3;
inline constexpr std::uint8_t Red = 4;
inline constexpr std::uint8_t Magenta = 5;
inline constexpr std::uint8_t LightBlue = 9;
inline constexpr std::uint8_t White = 15;

// Both corners included.
struct Region {
  int x1;
  int y1;
  int x2;
  int y2;
};

// The region's colours, row by row.
inline std::vector<std::uint8_t> PixelsOf(const platform::Surface& surface, Region r) {
  std::vector<std::uint8_t> pixels;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x)
      pixels.push_back(surface.Frame().At(x, y));
  }
  return pixels;
}

}  // namespace screen_region
