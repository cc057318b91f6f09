#pragma once
// Rectangular regions of a surface, and the names of the palette colours the game's screens
// use, shared by the tests that compare what the game drew with pictures drawn on a fresh
// surface.
#include <cstdint>
#include <vector>

#include "platform/Palette.h"
#include "platform/Surface.h"

namespace screen_region {

using platform::Black;
using platform::Blue;
using platform::Cyan;
using platform::LightBlue;
using platform::Magenta;
using platform::Red;
using platform::White;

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
