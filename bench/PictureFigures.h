#pragma once
// How the title picture lies on a screen, from a screenshot alone: the share of the screen's
// limiting side it takes, and the widest blur of a game pixel's edge, in screen pixels. The
// picture's place is found on the screen itself (where its outermost frames are, to a
// fraction of a pixel from the mixed pixels there), not taken from the game's layout.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/FrameBuffer.h"

namespace bench {

// A screenshot: 8-bit red, green and blue, row by row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

// Reads a PNG file; nothing when it cannot.
std::optional<Screenshot> ReadScreenshot(const std::filesystem::path& file);

struct PictureFigures {
  double share = 0;    // of the limiting side of the screen, 1 for all of it
  int widestBlur = 0;  // screen pixels of mixed colour across one edge of a game pixel, at most
};

// The figures of `title` (the title screen's frame buffer) as the screenshot shows it;
// nothing when the screenshot does not show it.
std::optional<PictureFigures> MeasurePicture(const Screenshot& screen, const platform::FrameBuffer& title);

}  // namespace bench
