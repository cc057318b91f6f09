#pragma once
// A host's pixel buffer for the painting tests: 32-bit pixels, rows `padding` pixels longer
// than the output is wide, every pixel first Untouched, so that a pixel painted outside the
// picture's place, or past the end of a row, shows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/FrameToRgb.h"

namespace pixel_output {

inline constexpr std::uint32_t Untouched = 0xDEADBEEF;

struct PixelOutput {
  int width;
  int height;
  int stride;
  std::vector<std::uint32_t> pixels;

  PixelOutput(int w, int h, int padding = 0) : width(w), height(h), stride(w + padding) {
    pixels.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), Untouched);
  }
  platform::host::PixelBuffer Target() { return {pixels.data(), stride}; }
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                  static_cast<std::size_t>(x)];
  }
};

}  // namespace pixel_output
