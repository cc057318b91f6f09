/*
 * Writes the title straight into two properties of the X window, and does nothing for a window of
 * another driver.
 */
#include "platform/live/X11Title.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::live {

void SetX11Title(SDL_Window* window, const std::string& utf8) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  for (const Atom property : {XInternAtom(display, "_NET_WM_NAME", False), static_cast<Atom>(XA_WM_NAME)})
    XChangeProperty(display, info.info.x11.window, property, utf8String, 8, PropModeReplace, bytes, length);
  // Xlib buffers requests; without the flush the new title could wait until something else sends
  // them.
  XFlush(display);
}

}  // namespace platform::live
