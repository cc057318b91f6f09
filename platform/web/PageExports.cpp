#include "platform/web/PageExports.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/host/PictureLayout.h"
#include "platform/web/PagePicture.h"

namespace platform::web {
namespace {

PageConsole* attached = nullptr;

// Where the page writes the two texts of a key event (its code and its key) before
// paletki_key_down and paletki_key_up: the page cannot lend the game memory of its own
// while the game is suspended.
constexpr std::size_t KeyTextSize = 32;
std::array<std::array<char, KeyTextSize>, 2> keyTexts;

PagePicture picture;
// The rectangles handed to the page: what changed, and where the picture goes.
std::array<int, 4> changed;
std::array<int, 6> layout;

// Modifier bits of paletki_key_down, as the page packs them.
constexpr int CtrlBit = 1;
constexpr int AltBit = 2;
constexpr int MetaBit = 4;
constexpr int RepeatBit = 8;
constexpr int ShiftBit = 16;

}  // namespace

void AttachToPage(PageConsole& console) {
  attached = &console;
}

}  // namespace platform::web

using platform::web::attached;

extern "C" {

// The place for text `which` (0: the code, 1: the key) of the next key event: 32 bytes, the
// text ending with a zero byte.
EMSCRIPTEN_KEEPALIVE char* paletki_key_text(int which) {
  return platform::web::keyTexts[which == 0 ? 0 : 1].data();
}

// A key went down (its texts are in place); returns its KeyAction as a number.
EMSCRIPTEN_KEEPALIVE int paletki_key_down(int modifiers) {
  if (attached == nullptr) return 0;
  auto& texts = platform::web::keyTexts;
  texts[0].back() = texts[1].back() = '\0';
  const platform::web::BrowserKey browserKey{texts[0].data(),
                                             texts[1].data(),
                                             (modifiers & platform::web::CtrlBit) != 0,
                                             (modifiers & platform::web::AltBit) != 0,
                                             (modifiers & platform::web::MetaBit) != 0,
                                             (modifiers & platform::web::RepeatBit) != 0,
                                             (modifiers & platform::web::ShiftBit) != 0};
  return static_cast<int>(attached->KeyWentDown(browserKey));
}

// A key went up (its code is in place).
EMSCRIPTEN_KEEPALIVE void paletki_key_up() {
  auto& code = platform::web::keyTexts[0];
  code.back() = '\0';
  if (attached != nullptr) attached->KeyWentUp(code.data());
}

// One gamepad as the page saw it at an animation frame (js/gamepads.js): whether a gamepad
// of the standard mapping is at this index, its buttons' pressed bits in that mapping's
// order, its left stick's vertical axis. Returns 1 when anything of it changed for the game.
EMSCRIPTEN_KEEPALIVE int paletki_gamepad(int index, int connected, int pressed, double stickY) {
  if (attached == nullptr) return 0;
  const platform::web::GamepadState state{connected != 0, static_cast<std::uint32_t>(pressed), stickY};
  return attached->GamepadSeen(index, state) ? 1 : 0;
}

// The page lost the keyboard and the gamepads (another window or tab took the focus).
EMSCRIPTEN_KEEPALIVE void paletki_keys_released() {
  if (attached != nullptr) attached->KeysReleased();
}

// Keystrokes waiting in the key buffer (the page's tests look at it).
EMSCRIPTEN_KEEPALIVE int paletki_keys_waiting() {
  return attached == nullptr ? 0 : static_cast<int>(attached->KeysWaiting());
}

// The frame buffer as 640 x 480 RGBA pixels.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* paletki_picture() {
  return platform::web::picture.Pixels();
}

// Brings paletki_picture up to date; returns the rectangle that changed: x, y, width and
// height, a width of 0 when nothing did.
EMSCRIPTEN_KEEPALIVE const int* paletki_update_picture() {
  platform::host::PictureRect rect;
  if (attached != nullptr) {
    rect = platform::web::picture.Update(attached->Picture());
    if (rect.width > 0) attached->PicturePainted();
  }
  platform::web::changed = {rect.x, rect.y, rect.width, rect.height};
  return platform::web::changed.data();
}

// Where the picture goes in an area of this many device pixels, the largest 4:3 area or
// (wholeFactor) the largest whole multiple: x, y, width and height, and the whole factors
// across and down by which the page first scales it up (nearest-neighbour) before the
// browser scales it linearly to that size.
EMSCRIPTEN_KEEPALIVE const int* paletki_fit_picture(int width, int height, int wholeFactor) {
  using platform::host::PrescaleFactor;
  const platform::host::PictureRect rect = platform::host::FitPicture(
      width, height, wholeFactor != 0 ? platform::host::Scaling::WholeFactor : platform::host::Scaling::Fill);
  platform::web::layout = {rect.x,
                           rect.y,
                           rect.width,
                           rect.height,
                           PrescaleFactor(platform::ScreenWidth, rect.width),
                           PrescaleFactor(platform::ScreenHeight, rect.height)};
  return platform::web::layout.data();
}
}
