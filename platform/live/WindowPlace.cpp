/*
 * Works out the window's size and its frame's corner from the usable area less the frame's
 * borders.
 */
#include "platform/live/WindowPlace.h"

#include <algorithm>

#include "platform/FrameBuffer.h"
#include "platform/host/PictureLayout.h"

namespace platform::live {

WindowPlace CentredWindow(const DesktopArea& usable, const FrameExtents& frame) {
  const int across = frame.left + frame.right;
  const int down = frame.top + frame.bottom;
  const int scale = host::WindowScale(usable.width - across, usable.height - down);
  WindowPlace place;
  place.width = ScreenWidth * scale;
  place.height = ScreenHeight * scale;
  // A window larger than the desktop keeps its title bar on it.
  place.frameX = usable.x + std::max(0, (usable.width - place.width - across) / 2);
  // With 1050 usable, 30 of frame and a window 960 high, the frame starts 30 down.
  place.frameY = usable.y + std::max(0, (usable.height - place.height - down) / 2);
  return place;
}

}  // namespace platform::live
