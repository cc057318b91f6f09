#include "platform/web/PageExports.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/Palette.h"
#include "platform/live/PictureLayout.h"

namespace platform::web {
namespace {

WebConsole* attached = nullptr;

// Where the page writes the two texts of a key event (its code and its key) before
// paletki_key_down and paletki_key_up: the page cannot lend the game memory of its own
// while the game is suspended.
constexpr std::size_t KeyTextSize = 32;
std::array<std::array<char, KeyTextSize>, 2> keyTexts;

// The picture as the canvas takes it: RGBA bytes, row by row.
std::array<std::uint32_t, ScreenWidth * ScreenHeight> picture;
std::array<int, 4> layout;

// Palette entries as RGBA words in the byte order of WebAssembly's little-endian memory.
constexpr std::array<std::uint32_t, 16> RgbaPalette() {
  std::array<std::uint32_t, 16> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Rgb& rgb = DefaultPalette[i];
    words[i] = 0xFF000000u | (std::uint32_t{rgb.blue} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.red;
  }
  return words;
}

// Modifier bits of paletki_key_down, as the page packs them.
constexpr int CtrlBit = 1;
constexpr int AltBit = 2;
constexpr int MetaBit = 4;
constexpr int RepeatBit = 8;

}  // namespace

void AttachToPage(WebConsole& console) {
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

// A key went down (its texts are in place); returns its KeyAction as a number. The page
// wakes the game when paletki_should_wake says so.
EMSCRIPTEN_KEEPALIVE int paletki_key_down(int modifiers) {
  if (attached == nullptr) return 0;
  auto& texts = platform::web::keyTexts;
  texts[0].back() = texts[1].back() = '\0';
  const platform::web::BrowserKey browserKey{texts[0].data(),
                                             texts[1].data(),
                                             (modifiers & platform::web::CtrlBit) != 0,
                                             (modifiers & platform::web::AltBit) != 0,
                                             (modifiers & platform::web::MetaBit) != 0,
                                             (modifiers & platform::web::RepeatBit) != 0};
  return static_cast<int>(attached->KeyWentDown(browserKey));
}

// A key went up (its code is in place).
EMSCRIPTEN_KEEPALIVE void paletki_key_up() {
  auto& code = platform::web::keyTexts[0];
  code.back() = '\0';
  if (attached != nullptr) attached->KeyWentUp(code.data());
}

// The page lost the keyboard (another window or tab took it).
EMSCRIPTEN_KEEPALIVE void paletki_keys_released() {
  if (attached != nullptr) attached->KeysReleased();
}

EMSCRIPTEN_KEEPALIVE int paletki_should_wake() {
  return attached != nullptr && attached->ShouldWake() ? 1 : 0;
}

// Keystrokes waiting in the key buffer (the page's tests look at it).
EMSCRIPTEN_KEEPALIVE int paletki_keys_waiting() {
  return attached == nullptr ? 0 : static_cast<int>(attached->Keys().Size());
}

// Grows with every change of the frame buffer.
EMSCRIPTEN_KEEPALIVE double paletki_picture_version() {
  return attached == nullptr ? 0.0 : static_cast<double>(attached->Screen().Version());
}

// The frame buffer as 640 x 480 RGBA pixels.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* paletki_picture() {
  static constexpr std::array<std::uint32_t, 16> palette = platform::web::RgbaPalette();
  if (attached != nullptr) {
    const auto& pixels = attached->Screen().Data();
    for (std::size_t i = 0; i < pixels.size(); ++i)
      platform::web::picture[i] = palette[pixels[i]];
  }
  return platform::web::picture.data();
}

// Where the picture goes in an area of this many device pixels: x, y, width, height.
EMSCRIPTEN_KEEPALIVE const int* paletki_fit_picture(int width, int height) {
  const platform::live::PictureRect rect = platform::live::FitPicture(width, height);
  platform::web::layout = {rect.x, rect.y, rect.width, rect.height};
  return platform::web::layout.data();
}
}
