#pragma once
// The window that shows the frame buffer: desktop full screen at start, a resizable window
// on request, the picture centred on black, filling the largest 4:3 area sharply or, as a
// choice, at the largest whole factor (platform/host/PictureLayout.h).
// It draws into the window's own surface and sends the window system only the rows that
// changed since the last present, so showing a few new pixels costs next to nothing; where
// the display gives no such surface, it draws through SDL's renderer instead, and where
// neither can show the picture the display does not open.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/NoticeLayout.h"
#include "platform/host/PictureLayout.h"
#include "platform/host/PicturePainter.h"
#include "platform/live/RendererPresenter.h"
#include "platform/live/WindowPlace.h"
#include "platform/live/X11EventWatch.h"
#include "platform/live/X11FullScreen.h"

namespace platform::live {

class LiveDisplay {
 public:
  LiveDisplay() = default;
  LiveDisplay(const LiveDisplay&) = delete;
  LiveDisplay& operator=(const LiveDisplay&) = delete;
  // Nothing is torn down: the program ends only by ending the process, and a teardown at
  // exit would talk to a display that may be gone (Xlib exits when its server dies).
  ~LiveDisplay() = default;

  // Starts SDL's video and opens the window; false when there is no display to open, or
  // none that can show the picture (then no window is ever shown), and Problem() says why:
  // which display it tried, and SDL's reason.
  bool Open();
  bool IsOpen() const { return window_ != nullptr; }
  const std::string& Problem() const { return problem_; }

  // Shows the frame buffer as it is now; whole: repaint the entire window (after an
  // expose, a resize or a switch of mode), else only what changed. False when the window
  // has no surface to show it on.
  bool Present(const FrameBuffer& screen, bool whole);

  void ToggleFullScreen();

  // The window's title (UTF-8): "Paletki" unless a program says more there.
  void SetTitle(const std::string& title);

  // Whether the window system has surely nothing for SDL to take in (X11EventWatch::Quiet);
  // false where that cannot be told (another driver than X11).
  bool WindowSystemQuiet() const { return eventWatch_ && eventWatch_->Quiet(); }

  // How the picture is scaled, from the next present on.
  void SetScaling(host::Scaling scaling) { scaling_ = scaling; }

  // A notice of the host's own, drawn with the picture from the next present on (a whole
  // one) where host::LayOutNotice puts it; one without lines draws nothing. True when it
  // differs from the one before, and so wants a present.
  bool SetNotice(host::Notice notice);

 private:
  // How full screen is entered and left.
  enum class FullScreenWay {
    WindowManager,  // by the X window manager's protocol (X11FullScreen)
    CoverDisplay,   // a bare X server: the window itself is moved and sized over the display
    Sdl,            // any other window system: SDL's full-screen window
  };

  // Keeps why the display did not open; false.
  bool Fail(std::string problem);
  // The way the hidden window will show the picture; false when there is none.
  bool ChoosePresentation();
  // Outside the window manager's protocol: remembers the window's place and size and moves
  // it over the whole display; and puts it back.
  void CoverDisplay();
  void RestoreWindow();
  void PaintThroughSdl(SDL_Surface& surface, const FrameBuffer& screen);
  void PaintNotice(SDL_Surface& surface);
  // The picture just presented becomes the one shown (all of it, or the rows changed).
  void KeepShown(const FrameBuffer& screen, bool whole);

  SDL_Window* window_ = nullptr;
  bool fullScreen_ = true;
  FullScreenWay fullScreenWay_ = FullScreenWay::Sdl;
  std::optional<X11FullScreen> windowManager_;
  std::optional<X11EventWatch> eventWatch_;
  std::unique_ptr<RendererPresenter> renderer_;  // only where the window has no surface
  SDL_Rect display_{};                           // the whole display, in screen coordinates
  SDL_Rect windowed_{};                          // the window's place and size outside full screen
  host::Scaling scaling_ = host::Scaling::Fill;
  FrameBuffer::Pixels shown_{};     // the picture as last presented
  std::uint64_t shownVersion_ = 0;  // the frame buffer's version then
  host::PicturePainter painter_;    // the picture at its place on the surface
  SDL_Surface* surfaceUsed_ = nullptr;
  host::PixelPalette colours_{};  // the palette in the surface's pixel format
  std::vector<host::PictureRect> changed_;
  std::vector<SDL_Rect> rects_;
  host::Notice notice_;
  bool noticeChanged_ = false;
  host::NoticePainting noticePainting_;  // laid out at the last whole present
  std::string problem_;
};

}  // namespace platform::live
