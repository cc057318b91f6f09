#pragma once
// A bar's corners on the screen, both included, as the court's and the menus' geometry give
// them; the same box grown outward for the lines that frame it; and the graphics calls on it.
#include <cstdint>

#include "platform/Graph.h"

struct ScreenBox {
  std::int16_t X1;
  std::int16_t Y1;
  std::int16_t X2;
  std::int16_t Y2;
};

constexpr ScreenBox Grown(ScreenBox box, std::int16_t by) {
  return {static_cast<std::int16_t>(box.X1 - by), static_cast<std::int16_t>(box.Y1 - by),
          static_cast<std::int16_t>(box.X2 + by), static_cast<std::int16_t>(box.Y2 + by)};
}

// A bar over the box in the current fill.
inline void BarOver(const ScreenBox& box) {
  platform::Bar(box.X1, box.Y1, box.X2, box.Y2);
}

// A rectangle on the box's edge in the current colour.
inline void RectangleAround(const ScreenBox& box) {
  platform::Rectangle(box.X1, box.Y1, box.X2, box.Y2);
}
