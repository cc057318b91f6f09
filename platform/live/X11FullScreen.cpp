#include "platform/live/X11FullScreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace platform::live {
namespace {

// A window named by a property may be gone; asking it then must not end the program
// through Xlib's default error handler.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

std::vector<unsigned long> ListProperty(Display* display, Window window, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                         &actualType, &format, &count, &left, &data) == Success &&
      data) {
    if (actualType == type && format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

bool Supports(Display* display, const char* name) {
  const Atom wanted = XInternAtom(display, name, False);
  for (const unsigned long supported :
       ListProperty(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
    if (supported == wanted) return true;
  }
  return false;
}

// An EWMH window manager names a window of its own on the root, which names itself again;
// a stale name is left by one that has gone. It must list full screen among what it does.
bool WindowManagerDoesFullScreen(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  auto* previous = XSetErrorHandler(IgnoreError);
  bool running = false;
  const auto check = ListProperty(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (!check.empty()) {
    const auto again = ListProperty(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    running = !again.empty() && again[0] == check[0];
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return running && Supports(display, "_NET_WM_STATE_FULLSCREEN");
}

// The frame the window manager puts around a plain window of the game's size, asked for a
// window of our own that is never shown (EWMH's _NET_REQUEST_FRAME_EXTENTS).
FrameExtents FrameOfAWindow(Display* display) {
  if (!Supports(display, "_NET_REQUEST_FRAME_EXTENTS")) return {};
  const Window root = DefaultRootWindow(display);
  const Window window = XCreateSimpleWindow(display, root, 0, 0, 640, 480, 0, 0, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // The answer is a property on the window, set at once by a window manager that is not busy.
  FrameExtents frame;
  constexpr int LongestWaitMilliseconds = 100;
  for (int waited = 0; waited <= LongestWaitMilliseconds; ++waited) {
    XSync(display, False);
    const auto extents = ListProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4) {
      frame = {static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
               static_cast<int>(extents[3])};
      break;
    }
    SDL_Delay(1);
  }
  XDestroyWindow(display, window);
  return frame;
}

}  // namespace

std::optional<FrameExtents> X11FullScreen::WindowManagerFrame() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  std::optional<FrameExtents> frame;
  if (WindowManagerDoesFullScreen(display)) frame = FrameOfAWindow(display);
  XCloseDisplay(display);
  return frame;
}

std::optional<X11FullScreen> X11FullScreen::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11FullScreen(window, info.info.x11.display);
}

unsigned long X11FullScreen::XWindow() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window_, &info) ? info.info.x11.window : None;
}

void X11FullScreen::StartInFullScreen() {
  const Atom fullScreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display_, XWindow(), XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&fullScreen), 1);
}

void X11FullScreen::Request(bool fullScreen) {
  constexpr long Remove = 0;
  constexpr long Add = 1;
  constexpr long FromAnApplication = 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XWindow();
  event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullScreen ? Add : Remove;
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = FromAnApplication;
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(display_);
}

}  // namespace platform::live
