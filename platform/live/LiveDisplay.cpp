#include "platform/live/LiveDisplay.h"

#include <cstdlib>
#include <string_view>

#include "platform/Palette.h"
#include "platform/live/PictureLayout.h"

namespace platform::live {
namespace {

// With no real display SDL falls back to drivers that draw into memory only; for the game
// that is no display at all, unless the user asked for such a driver by name.
bool ShowsAnything(const char* driver) {
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  if (!driver) return false;
  const std::string_view name(driver);
  return name != "offscreen" && name != "dummy" && name != "evdev";
}

}  // namespace

LiveDisplay::~LiveDisplay() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool LiveDisplay::Open() {
  // The terminal's signals are the console's to handle (Ctrl-Break, program end).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Sharp pixels; presenting must never wait for the display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The game has no pause: full screen stays up when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsAnything(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }

  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  if (SDL_GetDisplayBounds(0, &display_) != 0) display_ = usable;
  windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * WindowScale(usable.w, usable.h),
               ScreenHeight * WindowScale(usable.w, usable.h)};

  // Created as large as the display: where no window manager carries out the full-screen
  // request (a bare X server), the window still covers what SDL takes to be its area.
  // Made for OpenGL from the start where it can be, or the accelerated renderer would
  // replace the window just shown with a new one.
  const Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  for (const Uint32 extra : {Uint32{SDL_WINDOW_OPENGL}, Uint32{0}}) {
    window_ = SDL_CreateWindow("paletki", display_.x, display_.y, display_.w, display_.h, flags | extra);
    if (window_) break;
  }
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                               ScreenHeight);
  if (!texture_) return false;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const Rgb& rgb = DefaultPalette[i];
    colours_[i] = 0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

void LiveDisplay::Present(const FrameBuffer& screen) {
  if (!IsOpen()) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    const FrameBuffer::Pixels& source = screen.Data();
    for (int y = 0; y < ScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      const std::uint8_t* from = source.data() + y * ScreenWidth;
      for (int x = 0; x < ScreenWidth; ++x)
        row[x] = colours_[from[x]];
    }
    SDL_UnlockTexture(texture_);
  }
  presentedVersion_ = screen.Version();

  // The output size in real pixels, which on a high-DPI display exceeds the window's size.
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const PictureRect place = FitPicture(outputWidth, outputHeight);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void LiveDisplay::ToggleFullScreen() {
  if (!window_) return;
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    // Remember the window for the way back, and cover the display before asking for full
    // screen, for the same reason as at start.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display_.x, display_.y);
    SDL_SetWindowSize(window_, display_.w, display_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // The first time: the largest whole multiple that fits, in the middle; later the size
    // and place the window had.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace platform::live
