#pragma once
// The window's title in UTF-8 on X11. SDL writes it through Xlib's conversion for the
// process's locale, and in the C locale the game runs in any letter beyond ASCII fails
// there: the window manager's title (_NET_WM_NAME) stays as it was. This writes it, and
// WM_NAME for the tools that read that, as UTF-8 itself. Elsewhere SDL's title stands.
#include <SDL.h>

#include <string>

namespace platform::live {

void SetX11Title(SDL_Window* window, const std::string& utf8);

}  // namespace platform::live
