/*
 * Tells from Xlib's queue and a poll of its socket whether events may be waiting.
 */
#include "platform/live/X11EventWatch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace platform::live {

std::optional<X11EventWatch> X11EventWatch::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11EventWatch(info.info.x11.display);
}

bool X11EventWatch::Quiet() const {
  // Events Xlib has already read no longer show on the socket, so its queue is asked too.
  if (XEventsQueued(display_, QueuedAlready) > 0) return false;
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  return poll(&connection, 1, 0) == 0;
}

}  // namespace platform::live
