#pragma once
// The picture at a place that is not a whole multiple of it, as the best PC-game hosts show
// it: scaled up by a whole factor with nearest neighbour, then to the place's size with
// linear filtering ("sharp bilinear"). The whole factor is the smallest that reaches the
// place, so the linear step only shrinks: along each axis an output pixel mixes two game
// pixels only where it straddles the edge between them, at most one output pixel at each
// edge, and every other output pixel is its game pixel's own colour.
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/PictureLayout.h"

namespace platform::host {

// What one output pixel shows along one axis: game pixel `first` with `weight` 256ths, and
// the next game pixel with the rest.
struct AxisSample {
  int first = 0;
  int weight = 256;
  friend bool operator==(const AxisSample&, const AxisSample&) = default;
};

// The samples of `outputPixels` output pixels showing `gamePixels` game pixels.
std::vector<AxisSample> SharpSamples(int gamePixels, int outputPixels);

// Two pixels of 8-bit channels (in any order) mixed channel by channel, `weight` 256ths of
// the first, rounded.
inline std::uint32_t MixPixels(std::uint32_t first, std::uint32_t second, int weight) {
  const auto own = static_cast<std::uint32_t>(weight);
  const std::uint32_t other = 256 - own;
  const std::uint32_t low =
      (((first & 0x00FF00FFu) * own + (second & 0x00FF00FFu) * other + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t high =
      (((first >> 8) & 0x00FF00FFu) * own + ((second >> 8) & 0x00FF00FFu) * other + 0x00800080u) &
      0xFF00FF00u;
  return low | high;
}

// The picture at one place, sharply scaled. The palette's pixels must have 8-bit channels.
class SharpPicture {
 public:
  SharpPicture(const PixelPalette& palette, const PictureRect& place);

  // Paints every output pixel that shows any of game columns [left, right] in game rows
  // [top, bottom]; returns where, in the target's coordinates.
  PictureRect Paint(const FrameBuffer& screen, PixelBuffer target, int left, int top, int right,
                    int bottom) const;

 private:
  PixelPalette palette_;
  PictureRect place_;
  std::vector<AxisSample> columns_;
  std::vector<AxisSample> rows_;
  // For each game column and row, the first and last output column or row that shows it.
  std::vector<int> firstColumn_;
  std::vector<int> lastColumn_;
  std::vector<int> firstRow_;
  std::vector<int> lastRow_;
};

}  // namespace platform::host
