/*
 * Draws a horizontal span clipped to the screen, counts the pixels cut off and gives a drawn row a
 * new version.
 */
#include "platform/FrameBuffer.h"

#include <algorithm>
#include <utility>

namespace platform {

void FrameBuffer::FillRow(int y, int x1, int x2, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  // Computed in 64 bits because a span between extreme ends is longer than an int can hold.
  const std::int64_t wanted = std::int64_t{x2} - x1 + 1;
  if (y < 0 || y >= ScreenHeight || x2 < 0 || x1 >= ScreenWidth) {
    clipped_ += static_cast<std::uint64_t>(wanted);
    return;
  }
  const int left = std::max(x1, 0);
  const int right = std::min(x2, ScreenWidth - 1);
  // A span from -5 to 9 wants 15 pixels, draws 10 and counts 5.
  clipped_ += static_cast<std::uint64_t>(wanted - (right - left + 1));
  const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * ScreenWidth;
  std::fill(row + left, row + right + 1, static_cast<std::uint8_t>(colour & 0x0F));
  rowVersions_[static_cast<std::size_t>(y)] = ++version_;
}

}  // namespace platform
