#include "match/StarField.h"

#include <cstdint>

#include "platform/Crt.h"
#include "platform/Graph.h"

// Rows are drawn from 500 values, so about one star in 25 falls below the screen and is
// lost; colours 0 to 13, so a black star may put out an earlier one.
void DrawStarField() {
  platform::Randomize();
  for (int pass = 1; pass <= 800; ++pass) {
    const std::uint16_t x = platform::Random(640);
    const std::uint16_t y = platform::Random(500);
    const std::uint16_t colour = platform::Random(14);
    platform::PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
    platform::Delay(3);
  }
}
