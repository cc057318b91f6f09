#pragma once
// The picture painted into a host's pixel buffer at its place: at a whole multiple as
// squares, anywhere else sharply scaled (SharpScaling.h); all of it, or only where the frame
// buffer changed since it was last shown, with the rectangles painted, so that a host sends
// the window system no more than those.
#include <optional>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/PictureLayout.h"
#include "platform/host/SharpScaling.h"

namespace platform::host {

class PicturePainter {
 public:
  // The palette's pixels must have 8-bit channels.
  void SetPlace(const PixelPalette& palette, const PictureRect& place);
  const PictureRect& Place() const { return place_; }

  // Paints the whole picture at its place (the bars around it are left as they are).
  void PaintAll(const FrameBuffer& screen, PixelBuffer target) const;

  // Paints the game pixels that differ between `screen` and `shown`, the picture of its
  // version `shownVersion` (only rows changed since are looked at); `painted` gets the
  // rectangles painted, in the target's coordinates.
  void PaintChanges(const FrameBuffer& screen, const FrameBuffer::Pixels& shown, std::uint64_t shownVersion,
                    PixelBuffer target, std::vector<PictureRect>& painted) const;

 private:
  PixelPalette palette_{};
  PictureRect place_{};
  std::optional<SharpPicture> sharp_;  // where the place is not a whole multiple
};

}  // namespace platform::host
