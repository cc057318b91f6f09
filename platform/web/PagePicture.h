#pragma once
// The picture as the page's canvas takes it: the frame buffer as RGBA bytes, brought up to
// date row span by row span, with the rectangle that changed, so that the page converts and
// uploads only what the game drew since the last animation frame.
#include <array>
#include <cstdint>

#include "platform/FrameBuffer.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/PictureLayout.h"

namespace platform::web {

class PagePicture {
 public:
  PagePicture();

  // Paints what changed since the last update and returns where, as x, y, width and
  // height; a width of 0 when nothing did. The first update paints everything.
  host::PictureRect Update(const FrameBuffer& screen);

  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  host::PixelPalette palette_;
  std::array<std::uint32_t, ScreenWidth * ScreenHeight> pixels_{};
  FrameBuffer::Pixels shown_{};
  bool painted_ = false;
};

}  // namespace platform::web
