// e2e-window-log: writes, one line each, what happens to the top-level windows of the X
// server (the children of the root window), in the server's own order, until it is ended:
//   ready                      listening (printed once, before any event)
//   create WINDOW X Y W H      a new top-level window and its geometry
//   configure WINDOW X Y W H   a new geometry
//   map WINDOW / unmap WINDOW
//   reparent WINDOW PARENT     a top-level window put into another (a window manager's frame)
//   synced                     after SIGUSR1: every event before the signal is written
// Tests read from it where and how large a window was at the moment it first showed.
#include <X11/Xlib.h>
#include <poll.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t syncAsked = 0;

void OnSync(int) {
  syncAsked = 1;
}

void Write(const XEvent& event) {
  switch (event.type) {
    case CreateNotify: {
      const XCreateWindowEvent& e = event.xcreatewindow;
      std::printf("create 0x%lx %d %d %d %d\n", e.window, e.x, e.y, e.width, e.height);
      break;
    }
    case ConfigureNotify: {
      const XConfigureEvent& e = event.xconfigure;
      std::printf("configure 0x%lx %d %d %d %d\n", e.window, e.x, e.y, e.width, e.height);
      break;
    }
    case MapNotify:
      std::printf("map 0x%lx\n", event.xmap.window);
      break;
    case UnmapNotify:
      std::printf("unmap 0x%lx\n", event.xunmap.window);
      break;
    case ReparentNotify:
      std::printf("reparent 0x%lx 0x%lx\n", event.xreparent.window, event.xreparent.parent);
      break;
    default:
      return;
  }
  std::fflush(stdout);
}

void WritePending(Display* display) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    Write(event);
  }
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "e2e-window-log: cannot open the display\n");
    return 1;
  }
  std::signal(SIGUSR1, OnSync);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    WritePending(display);
    if (syncAsked) {
      // The server answers the sync after every event it sent before it.
      syncAsked = 0;
      XSync(display, False);
      WritePending(display);
      std::printf("synced\n");
      std::fflush(stdout);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, 50) < 0) continue;  // a signal cuts the wait short
    if (connection.revents & (POLLHUP | POLLERR)) return 0;
  }
}
