#pragma once
// The game's side of the page: the functions the page calls (platform/web/js/page.js) for
// key events, the picture and its layout. They act on the console attached here: the web
// console, or another console of the page's game (online play's).
#include <cstddef>
#include <string_view>

#include "platform/FrameBuffer.h"
#include "platform/web/BrowserGamepads.h"
#include "platform/web/BrowserKeys.h"

namespace platform::web {

class PageConsole {
 public:
  virtual ~PageConsole() = default;
  // From the page's key events, while the game is suspended.
  virtual KeyAction KeyWentDown(const BrowserKey& key) = 0;
  virtual void KeyWentUp(std::string_view code) = 0;
  virtual void KeysReleased() = 0;
  // A gamepad as the page saw it at its animation frame; true when anything of it changed
  // for the game.
  virtual bool GamepadSeen(int index, const GamepadState& state) = 0;
  // Keystrokes waiting in the game's key buffer (the page's tests look at it).
  virtual std::size_t KeysWaiting() const = 0;
  // The frame buffer the page shows.
  virtual const FrameBuffer& Picture() const = 0;
  // The page painted the frame buffer as it stands, while the game is suspended.
  virtual void PicturePainted() {}
};

// The console the page's calls go to; before this, they do nothing.
void AttachToPage(PageConsole& console);

}  // namespace platform::web
