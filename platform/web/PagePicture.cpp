/*
 * Keeps an RGBA copy of the frame buffer, repainting only what differs from shown_, the screen as
 * last painted. Later updates compare row by row, paint the span that changed and copy it into
 * shown_. The result is the one rectangle that encloses those spans.
 */
#include "platform/web/PagePicture.h"

#include <algorithm>

#include "platform/ChangedSpan.h"

namespace platform::web {
namespace {
constexpr host::PictureRect WholePicture{0, 0, ScreenWidth, ScreenHeight};
}

PagePicture::PagePicture() : palette_(host::MakePixelPalette(host::RgbaByteOrder)) {}

host::PictureRect PagePicture::Update(const FrameBuffer& screen) {
  const host::PixelBuffer target{pixels_.data(), ScreenWidth};
  // shown_ starts out zeroed, so a comparison would leave pixels of value zero unpainted.
  if (!painted_) {
    host::PaintPicture(palette_, screen, target, WholePicture);
    shown_ = screen.Data();
    painted_ = true;
    return WholePicture;
  }
  int top = ScreenHeight;
  int bottom = -1;
  int left = ScreenWidth;
  int right = -1;
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
    const auto span = ChangedSpan(screen.Data().data() + row, shown_.data() + row);
    if (!span) continue;
    host::PaintSpan(palette_, screen, y, span->left, span->right, target, WholePicture);
    std::copy_n(screen.Data().data() + row + span->left, span->right - span->left + 1,
                shown_.data() + row + span->left);
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, span->left);
    right = std::max(right, span->right);
  }
  if (bottom < 0) return {};
  // Both edges are inclusive: columns 10 to 12 give a width of 3.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform::web
