/*
 * Setting the place picks one of two painters, and both paint calls follow that choice through
 * sharp_. Palette and place are copied, so a change to either needs another SetPlace.
 */
#include "platform/host/PicturePainter.h"

#include <algorithm>
#include <cstddef>

#include "platform/ChangedSpan.h"

namespace platform::host {

void PicturePainter::SetPlace(const PixelPalette& palette, const PictureRect& place) {
  palette_ = palette;
  place_ = place;
  // Without this, a move to a whole multiple would keep painting with the old place's samples.
  sharp_.reset();
  if (!IsWholeMultiple(place)) sharp_.emplace(palette, place);
}

void PicturePainter::PaintAll(const FrameBuffer& screen, PixelBuffer target) const {
  if (sharp_) {
    sharp_->Paint(screen, target, 0, 0, ScreenWidth - 1, ScreenHeight - 1);
  } else {
    PaintPicture(palette_, screen, target, place_);
  }
}

void PicturePainter::PaintChanges(const FrameBuffer& screen, const FrameBuffer::Pixels& shown,
                                  std::uint64_t shownVersion, PixelBuffer target,
                                  std::vector<PictureRect>& painted) const {
  painted.clear();
  const int factor = place_.width / ScreenWidth;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (screen.RowVersion(y) <= shownVersion) continue;
    const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
    const auto span = ChangedSpan(screen.Data().data() + row, shown.data() + row);
    if (!span) continue;
    PictureRect rect;
    if (sharp_) {
      rect = sharp_->Paint(screen, target, span->left, y, span->right, y);
      // On a place smaller than the picture, changed game pixels may have no output pixel showing
      // them.
      if (rect.width == 0) continue;
    } else {
      PaintSpan(palette_, screen, y, span->left, span->right, target, place_);
      // The span includes both ends: columns 10 to 12 at factor 2 start 20 pixels in and are 6
      // wide.
      rect = {place_.x + span->left * factor, place_.y + y * factor, (span->right - span->left + 1) * factor,
              factor};
    }
    // A rectangle of the same columns right under the previous one (or overlapping it, where
    // sharp scaling mixes two rows) joins it.
    if (!painted.empty()) {
      PictureRect& last = painted.back();
      if (last.x == rect.x && last.width == rect.width && last.y + last.height >= rect.y) {
        // Overlapping rows count once: y 10, height 2, joined by y 11, height 2, gives height 3.
        last.height = std::max(last.y + last.height, rect.y + rect.height) - last.y;
        continue;
      }
    }
    painted.push_back(rect);
  }
}

}  // namespace platform::host
