#include "platform/live/LiveDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Palette.h"
#include "platform/host/ChangedSpan.h"
#include "platform/live/VideoDrivers.h"

namespace platform::live {
namespace {

// Beyond this many changed spans one rectangle around them all is cheaper to send.
constexpr std::size_t MostChangedRects = 64;

// The host's painting needs 32-bit pixels in rows of whole pixels.
bool HasWholePixels(const SDL_Surface& surface) {
  return surface.format->BytesPerPixel == 4 && surface.pitch % 4 == 0;
}

host::PixelBuffer PixelsOf(SDL_Surface& surface) {
  return {static_cast<std::uint32_t*>(surface.pixels), surface.pitch / 4};
}

}  // namespace

bool LiveDisplay::Open() {
  // The terminal's signals are the console's to handle (Ctrl-Break, program end).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The game has no pause: full screen stays up when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window system's own image path (shared memory on X11) rather than a GL texture:
  // sending a few changed rows is cheaper than any renderer's full frame, which without
  // a GPU is rendered in software at great cost. Drivers without such a path still fall
  // back to a texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On X, SDL prefers a DirectColor visual (for gamma ramps, which the game never sets) and
  // fills its colour map with a ramp that on 16-bit screens shifts every colour, black
  // included; the screen's plain TrueColor visual shows the palette as it is. (SDL reads
  // this from the environment only; a value the user set is kept.)
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
  std::string drivers;
  if (UserChoseVideoDriver(environment)) {
    drivers = environment("SDL_VIDEODRIVER");
  } else {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
      available.emplace_back(SDL_GetVideoDriver(i));
    drivers = VideoDriversToTry(available, environment);
    if (drivers.empty()) return Fail("SDL has no video driver here that shows a window");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Fail("cannot open a window on " + DisplaysOf(drivers, environment) + ": SDL: " + SDL_GetError());

  SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  if (SDL_GetDisplayBounds(0, &display_) != 0) display_ = usable;
  const DesktopArea desktop{usable.x, usable.y, usable.w, usable.h};

  // How full screen is entered and left, known before the window exists so that it is
  // created where it belongs: under a window manager at its place out of full screen
  // (which the window manager keeps while in full screen and gives back on the way out:
  // centred with its frame, and whole), else over the whole display.
  std::optional<FrameExtents> frame;
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    frame = X11FullScreen::WindowManagerFrame();
    fullScreenWay_ = frame ? FullScreenWay::WindowManager : FullScreenWay::CoverDisplay;
  } else {
    fullScreenWay_ = FullScreenWay::Sdl;
  }
  const WindowPlace place = CentredWindow(desktop, frame.value_or(FrameExtents{}));
  windowed_ = {place.frameX, place.frameY, place.width, place.height};
  const SDL_Rect created = fullScreenWay_ == FullScreenWay::WindowManager ? windowed_ : display_;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreenWay_ == FullScreenWay::Sdl) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Hidden until it can be seen as it is meant to be: with a way to show the picture, and
  // in full screen from its first frame.
  window_ = SDL_CreateWindow("paletki", created.x, created.y, created.w, created.h, flags);
  const std::string displays = DisplaysOf(SDL_GetCurrentVideoDriver(), environment);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail("cannot open a window on " + displays + ": SDL: " + SDL_GetError());
  }
  // SDL knows no pixel format of a palette screen.
  const int bitsPerPixel = SDL_BITSPERPIXEL(SDL_GetWindowPixelFormat(window_));
  if (!ChoosePresentation()) {
    const std::string screen = bitsPerPixel > 0 ? "at " + std::to_string(bitsPerPixel) + " bits per pixel"
                                                : "a screen of a pixel format SDL does not know";
    const std::string problem =
        "cannot show the picture on " + displays + ", " + screen + ": SDL: " + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Fail(problem);
  }
  if (fullScreenWay_ == FullScreenWay::WindowManager) {
    windowManager_ = X11FullScreen::For(window_);
    if (windowManager_) windowManager_->StartInFullScreen();
  }
  SDL_ShowWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

bool LiveDisplay::Fail(std::string problem) {
  problem_ = std::move(problem);
  return false;
}

bool LiveDisplay::ChoosePresentation() {
  if (SDL_GetWindowSurface(window_)) return true;
  // SDL may replace the X window for the renderer; the new one has the same place and size.
  renderer_ = RendererPresenter::Create(window_);
  return renderer_ != nullptr;
}

bool LiveDisplay::Present(const FrameBuffer& screen, bool whole) {
  if (!window_) return false;
  if (renderer_) {
    renderer_->Present(screen);
    return true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const host::PictureRect place = host::FitPicture(surface->w, surface->h);
  if (surface != surfaceUsed_ || !(place == place_)) {
    surfaceUsed_ = surface;
    place_ = place;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const Rgb& rgb = DefaultPalette[i];
      colours_[i] = SDL_MapRGB(surface->format, rgb.red, rgb.green, rgb.blue);
    }
    whole = true;
  }
  // Partial updates need whole-number scaling and a surface of 32-bit pixels; anything
  // else is rare enough to repaint in full.
  if (place_.width < ScreenWidth || !HasWholePixels(*surface)) whole = true;

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  changed_.clear();
  if (whole) {
    PaintWhole(*surface, screen);
  } else {
    const host::PixelBuffer target = PixelsOf(*surface);
    const int factor = place_.width / ScreenWidth;
    for (int y = 0; y < ScreenHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
      const auto span = host::ChangedSpan(screen.Data().data() + row, shown_.data() + row);
      if (!span) continue;
      host::PaintSpan(colours_, screen, y, span->left, span->right, target, place_);
      const SDL_Rect rect{place_.x + span->left * factor, place_.y + y * factor,
                          (span->right - span->left + 1) * factor, factor};
      // A span right under the previous one of the same columns joins it.
      if (!changed_.empty() && changed_.back().x == rect.x && changed_.back().w == rect.w &&
          changed_.back().y + changed_.back().h == rect.y) {
        changed_.back().h += factor;
      } else {
        changed_.push_back(rect);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  shown_ = screen.Data();

  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (changed_.size() > MostChangedRects) {
    SDL_Rect all = changed_.front();
    for (const SDL_Rect& rect : changed_)
      SDL_UnionRect(&all, &rect, &all);
    SDL_UpdateWindowSurfaceRects(window_, &all, 1);
  } else if (!changed_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
  }
  return true;
}

void LiveDisplay::PaintWhole(SDL_Surface& surface, const FrameBuffer& screen) {
  SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
  if (HasWholePixels(surface)) {
    host::PaintPicture(colours_, screen, PixelsOf(surface), place_);
    return;
  }
  // Any other pixel format, through SDL, one run of equal pixels at a time.
  for (int y = 0; y < place_.height; ++y) {
    const int row = y * ScreenHeight / place_.height;
    for (int x = 0; x < place_.width;) {
      const int column = x * ScreenWidth / place_.width;
      int end = x + 1;
      while (end < place_.width && end * ScreenWidth / place_.width == column)
        ++end;
      SDL_Rect pixel{place_.x + x, place_.y + y, end - x, 1};
      SDL_FillRect(&surface, &pixel, colours_[screen.At(column, row)]);
      x = end;
    }
  }
}

// Remembers the window for the way back, and covers the display with it.
void LiveDisplay::CoverDisplay() {
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowPosition(window_, display_.x, display_.y);
  SDL_SetWindowSize(window_, display_.w, display_.h);
}

void LiveDisplay::RestoreWindow() {
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void LiveDisplay::ToggleFullScreen() {
  if (!window_) return;
  fullScreen_ = !fullScreen_;
  switch (fullScreenWay_) {
    case FullScreenWay::WindowManager:
      // The window manager keeps the window's place and size while in full screen; the
      // first time out, it is the centred window the game was created as.
      if (windowManager_) windowManager_->Request(fullScreen_);
      break;
    case FullScreenWay::CoverDisplay:
      if (fullScreen_) {
        CoverDisplay();
      } else {
        RestoreWindow();
      }
      break;
    case FullScreenWay::Sdl:
      if (fullScreen_) {
        // The display is covered before full screen is asked for, for the same reason as
        // at start.
        CoverDisplay();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else {
        SDL_SetWindowFullscreen(window_, 0);
        RestoreWindow();
      }
      break;
  }
  SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace platform::live
