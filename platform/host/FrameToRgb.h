#pragma once
// The frame buffer's palette indices as 32-bit pixels, for a host that shows the picture in
// a pixel buffer of its own: a window's surface, or the RGBA bytes of a canvas.
#include <array>
#include <bit>
#include <cstdint>

#include "platform/FrameBuffer.h"
#include "platform/host/PictureLayout.h"

namespace platform::host {

// The 16 colours as pixels of one format, indexed by palette index.
using PixelPalette = std::array<std::uint32_t, 16>;

// Where each 8-bit channel lies in a 32-bit pixel, and the bits every pixel has set besides
// (an opaque alpha channel).
struct ChannelOrder {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t alwaysSet = 0;
};

// 0x00RRGGBB, the common pixel of a desktop window's surface.
inline constexpr ChannelOrder XrgbOrder{16, 8, 0, 0};

// Red, green, blue and an opaque alpha as four bytes in that order in memory, as a canvas's
// image data holds them, whatever this machine's byte order.
inline constexpr ChannelOrder RgbaByteOrder = std::endian::native == std::endian::little
                                                  ? ChannelOrder{0, 8, 16, 0xFF000000u}
                                                  : ChannelOrder{24, 16, 8, 0x000000FFu};

// The default palette in pixels of this order.
PixelPalette MakePixelPalette(const ChannelOrder& order);

// 32-bit pixels: `pixels` is the top-left one, and rows lie `stride` pixels apart.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
};

// Paints columns [left, right] of game row `row` into the picture placed at `place`, each
// game pixel a square of place.width / 640 output pixels; the place must be a whole
// multiple of the picture (FitPicture on an output at least 640 x 480).
void PaintSpan(const PixelPalette& palette, const FrameBuffer& screen, int row, int left, int right,
               PixelBuffer target, const PictureRect& place);

// Paints the whole picture at `place`: by whole squares, or on a place smaller than the
// picture nearest-neighbour, each output pixel taken from one game pixel. The bars around
// the place are left as they are.
void PaintPicture(const PixelPalette& palette, const FrameBuffer& screen, PixelBuffer target,
                  const PictureRect& place);

}  // namespace platform::host
