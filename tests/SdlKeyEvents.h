#pragma once
// SDL's keyboard events as the window system delivers them, made by hand for tests of the
// live host's key handling (no SDL set-up needed).
#include <SDL.h>

#include <cstdio>

namespace sdl_events {

inline SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN,
                         std::uint16_t modifiers = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = symbol;
  event.key.keysym.mod = modifiers;
  return event;
}

inline SDL_Event KeyUp(SDL_Scancode scancode, SDL_Keycode symbol = SDLK_UNKNOWN,
                       std::uint16_t modifiers = KMOD_NONE) {
  SDL_Event event = KeyDown(scancode, symbol, modifiers);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

inline SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
  return event;
}

inline SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

}  // namespace sdl_events
