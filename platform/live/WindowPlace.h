#pragma once
// Where the game's window goes out of full screen: the largest whole multiple of 640 x 480
// that fits the desktop's usable area together with the window manager's frame around it
// (at least 1), the frame centred in that area. Centring the frame rather than the window
// keeps a window that only just fits whole on the screen; one larger than the desktop
// keeps its frame's top-left corner (its title bar) on it.
namespace platform::live {

struct DesktopArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window manager's frame around a window, in pixels on each side.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

struct WindowPlace {
  int frameX = 0;  // the frame's top-left corner (the window's own, without a frame)
  int frameY = 0;
  int width = 0;  // the window's size, inside the frame
  int height = 0;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

WindowPlace CentredWindow(const DesktopArea& usable, const FrameExtents& frame);

}  // namespace platform::live
