#pragma once
// What SDL's events ask of the game's window, the same for every program on the live host:
// to close (the window's close button, the desktop's quit), or to be shown again whole (it
// was exposed, shown, restored, maximised or resized).
#include <SDL.h>

namespace platform::live {

inline bool AsksToClose(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

inline bool AsksForRedisplay(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::live
