/*
 * Converts palette indices to 32-bit pixels through a table built by MakePixelPalette and writes
 * them into the caller's buffer. PaintPicture enlarges row by row through PaintSpan, and samples
 * single pixels itself when the place is narrower than the screen. PaintSpan can also be called
 * alone to repaint part of a row.
 */
#include "platform/host/FrameToRgb.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/Palette.h"

namespace platform::host {

PixelPalette MakePixelPalette(const ChannelOrder& order) {
  PixelPalette pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& rgb = DefaultPalette[i];
    pixels[i] = static_cast<std::uint32_t>(rgb.red) << order.redShift |
                static_cast<std::uint32_t>(rgb.green) << order.greenShift |
                static_cast<std::uint32_t>(rgb.blue) << order.blueShift | order.alwaysSet;
  }
  return pixels;
}

void PaintSpan(const PixelPalette& palette, const FrameBuffer& screen, int row, int left, int right,
               PixelBuffer target, const PictureRect& place) {
  // Whole division: a width of 1280 gives squares of 2 pixels, so row 10 starts 20 rows below
  // place.y and column 5 starts 10 pixels right of place.x.
  const int factor = place.width / ScreenWidth;
  std::uint32_t* first = target.pixels + static_cast<std::ptrdiff_t>(place.y + row * factor) * target.stride +
                         place.x + left * factor;
  const std::uint8_t* from = screen.Data().data() + row * ScreenWidth;
  std::uint32_t* to = first;
  for (int x = left; x <= right; ++x) {
    const std::uint32_t colour = palette[from[x]];
    for (int copy = 0; copy < factor; ++copy)
      *to++ = colour;
  }
  // The other rows of the squares repeat the first.
  const std::size_t bytes = static_cast<std::size_t>(right - left + 1) * factor * sizeof(std::uint32_t);
  // Only the painted span is copied, so pixels to its left and right keep their values.
  for (int copy = 1; copy < factor; ++copy)
    std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * target.stride, first, bytes);
}

void PaintPicture(const PixelPalette& palette, const FrameBuffer& screen, PixelBuffer target,
                  const PictureRect& place) {
  if (place.width >= ScreenWidth) {
    for (int y = 0; y < ScreenHeight; ++y)
      PaintSpan(palette, screen, y, 0, ScreenWidth - 1, target, place);
    return;
  }
  // Each column's source is worked out once and reused for every row. At width 320, column 1 reads
  // game column 2 and column 319 reads 638; rounding down keeps the index below 640.
  std::vector<int> columns(static_cast<std::size_t>(place.width));
  for (int x = 0; x < place.width; ++x)
    columns[static_cast<std::size_t>(x)] = x * ScreenWidth / place.width;
  for (int y = 0; y < place.height; ++y) {
    const std::uint8_t* from = screen.Data().data() + (y * ScreenHeight / place.height) * ScreenWidth;
    std::uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(place.y + y) * target.stride + place.x;
    for (const int column : columns)
      *to++ = palette[from[column]];
  }
}

}  // namespace platform::host
