#pragma once
// Full screen on X11 by the window manager's own protocol (EWMH's _NET_WM_STATE) rather
// than SDL's. The state is set on the window before it is first mapped, so a window
// manager shows it in full screen from its very first frame; a switch is one request to
// the window manager, which keeps the window's place and size while in full screen and
// gives them back on the way out; and nothing waits for the window manager's answer (SDL's
// own switch waits up to 100 ms for the window to change, and after a switch back places
// the window by frame sizes of the full-screen state, one frame's offset off each time).
#include <SDL.h>

#include <optional>

#include "platform/live/WindowPlace.h"

struct _XDisplay;  // Xlib's Display

namespace platform::live {

class X11FullScreen {
 public:
  // Asked of the X server on a connection of its own, before the game's window exists: the
  // frame that a window manager which carries out full-screen requests puts around a
  // window (zero where it does not say); nothing where there is no such window manager (a
  // bare X server) or no X server at all.
  static std::optional<FrameExtents> WindowManagerFrame();

  // For the game's window of SDL's X11 driver; nothing for another driver.
  static std::optional<X11FullScreen> For(SDL_Window* window);

  // Before the window is first shown: it is to appear in full screen.
  void StartInFullScreen();
  // Asks the window manager to enter or leave full screen, without waiting.
  void Request(bool fullScreen);

 private:
  X11FullScreen(SDL_Window* window, _XDisplay* display) : window_(window), display_(display) {}
  // The window's X window now: SDL may replace it (for a renderer's visual).
  unsigned long XWindow() const;

  SDL_Window* window_;
  _XDisplay* display_;
};

}  // namespace platform::live
