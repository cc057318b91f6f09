#include "platform/live/LiveDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Palette.h"
#include "platform/live/VideoDrivers.h"
#include "platform/live/X11Title.h"

namespace platform::live {
namespace {

// The game's name as a desktop shows it (the window's title, and its class on X), and the
// name of its desktop entry.
constexpr const char* DisplayName = "Paletki";
constexpr const char* DesktopEntryId = "io.github.paletki.paletki";

// Beyond this many changed spans one rectangle around them all is cheaper to send.
constexpr std::size_t MostChangedRects = 64;

// The host's own painting needs 32-bit pixels in rows of whole pixels, each channel 8 bits
// (which it mixes where the picture is sharply scaled).
bool HasEightBitChannels(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  const auto whole = [](Uint32 mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
  };
  return format.BytesPerPixel == 4 && surface.pitch % 4 == 0 && whole(format.Rmask) && whole(format.Gmask) &&
         whole(format.Bmask);
}

host::PixelBuffer PixelsOf(SDL_Surface& surface) {
  return {static_cast<std::uint32_t*>(surface.pixels), surface.pitch / 4};
}

SDL_Rect ToSdl(const host::PictureRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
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
  // The window's class, by which a desktop finds its entry (io.github.paletki.paletki.desktop):
  // on X its StartupWMClass, on Wayland the entry's name as the window's app id. (SDL reads
  // these from the environment only; values the user set are kept.)
  setenv("SDL_VIDEO_X11_WMCLASS", DisplayName, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", DesktopEntryId, 0);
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
  window_ = SDL_CreateWindow(DisplayName, created.x, created.y, created.w, created.h, flags);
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
  eventWatch_ = X11EventWatch::For(window_);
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
    renderer_->Present(screen, scaling_, notice_);
    noticeChanged_ = false;
    return true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const host::PictureRect place = host::FitPicture(surface->w, surface->h, scaling_);
  if (surface != surfaceUsed_ || !(place == painter_.Place())) {
    surfaceUsed_ = surface;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      const Rgb& rgb = DefaultPalette[i];
      colours_[i] = SDL_MapRGB(surface->format, rgb.red, rgb.green, rgb.blue);
    }
    painter_.SetPlace(colours_, place);
    whole = true;
  }
  // Partial updates need a surface the host paints itself; anything else is rare enough to
  // repaint in full.
  const bool painted = HasEightBitChannels(*surface);
  if (!painted || noticeChanged_) whole = true;
  noticeChanged_ = false;

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (painted) {
      painter_.PaintAll(screen, PixelsOf(*surface));
    } else {
      PaintThroughSdl(*surface, screen);
    }
  } else {
    painter_.PaintChanges(screen, shown_, shownVersion_, PixelsOf(*surface), changed_);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  KeepShown(screen, whole);
  if (whole) noticePainting_ = host::LayOutNotice(notice_, surface->w, surface->h, place);
  // A notice over the picture is painted again over what changed under it.
  const bool noticeAgain = !whole && noticePainting_.overPicture && !changed_.empty();
  if (whole || noticeAgain) PaintNotice(*surface);
  if (noticeAgain) {
    for (const host::PictureRect& rect : noticePainting_.backgrounds)
      changed_.push_back(rect);
  }

  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (changed_.size() > MostChangedRects) {
    SDL_Rect all = ToSdl(changed_.front());
    for (const host::PictureRect& rect : changed_) {
      const SDL_Rect next = ToSdl(rect);
      SDL_UnionRect(&all, &next, &all);
    }
    SDL_UpdateWindowSurfaceRects(window_, &all, 1);
  } else if (!changed_.empty()) {
    rects_.clear();
    for (const host::PictureRect& rect : changed_)
      rects_.push_back(ToSdl(rect));
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
  return true;
}

// Any other pixel format, through SDL, nearest-neighbour, one run of equal pixels at a time.
void LiveDisplay::PaintThroughSdl(SDL_Surface& surface, const FrameBuffer& screen) {
  const host::PictureRect& place = painter_.Place();
  for (int y = 0; y < place.height; ++y) {
    const int row = y * ScreenHeight / place.height;
    for (int x = 0; x < place.width;) {
      const int column = x * ScreenWidth / place.width;
      int end = x + 1;
      while (end < place.width && end * ScreenWidth / place.width == column)
        ++end;
      SDL_Rect pixel{place.x + x, place.y + y, end - x, 1};
      SDL_FillRect(&surface, &pixel, colours_[screen.At(column, row)]);
      x = end;
    }
  }
}

void LiveDisplay::PaintNotice(SDL_Surface& surface) {
  for (const host::PictureRect& rect : noticePainting_.backgrounds) {
    const SDL_Rect area = ToSdl(rect);
    SDL_FillRect(&surface, &area, colours_[0]);
  }
  for (const host::NoticeInk& ink : noticePainting_.ink) {
    const SDL_Rect area = ToSdl(ink.rect);
    SDL_FillRect(&surface, &area, colours_[ink.colour & 0x0F]);
  }
}

bool LiveDisplay::SetNotice(host::Notice notice) {
  if (notice == notice_) return false;
  notice_ = std::move(notice);
  noticeChanged_ = true;
  return true;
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

// Only the rows changed since the last present are copied: the others hold what they held.
void LiveDisplay::KeepShown(const FrameBuffer& screen, bool whole) {
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!whole && screen.RowVersion(y) <= shownVersion_) continue;
    const auto row = static_cast<std::ptrdiff_t>(y) * ScreenWidth;
    std::copy_n(screen.Data().begin() + row, ScreenWidth, shown_.begin() + row);
  }
  shownVersion_ = screen.Version();
}

void LiveDisplay::SetTitle(const std::string& title) {
  if (window_ == nullptr) return;
  SDL_SetWindowTitle(window_, title.c_str());
  SetX11Title(window_, title);
}

}  // namespace platform::live
