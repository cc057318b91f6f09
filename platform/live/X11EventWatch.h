#pragma once
// Whether anything may wait for SDL on its X11 connection, found without a round of reads:
// SDL's own look at the X server reads the connection four times even when nothing came,
// and the disc grid would look 3,290 times in 3.3 s.
#include <SDL.h>

#include <optional>

struct _XDisplay;  // Xlib's Display

namespace platform::live {

class X11EventWatch {
 public:
  // For the game's window of SDL's X11 driver; nothing for another driver.
  static std::optional<X11EventWatch> For(SDL_Window* window);

  // True when Xlib holds no event yet to be taken and nothing is readable on the
  // connection: if SDL took its events in last and no request went to the display since
  // (reading an answer may take events along, where this would not see them), nothing
  // has come.
  bool Quiet() const;

 private:
  explicit X11EventWatch(_XDisplay* display) : display_(display) {}

  _XDisplay* display_;
};

}  // namespace platform::live
