#pragma once
// The window that shows the frame buffer: desktop full screen at start, a resizable window
// on request, the picture scaled by whole factors, nearest-neighbour, centred on black.
// It draws into the window's own surface and sends the window system only the rows that
// changed since the last present, so showing a few new pixels costs next to nothing.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/live/PictureLayout.h"

namespace platform::live {

class LiveDisplay {
 public:
  LiveDisplay() = default;
  LiveDisplay(const LiveDisplay&) = delete;
  LiveDisplay& operator=(const LiveDisplay&) = delete;
  // Nothing is torn down: the program ends only by ending the process, and a teardown at
  // exit would talk to a display that may be gone (Xlib exits when its server dies).
  ~LiveDisplay() = default;

  // Starts SDL's video and opens the window; false when there is no display to open.
  bool Open();
  bool IsOpen() const { return window_ != nullptr; }

  // Shows the frame buffer as it is now; whole: repaint the entire window (after an
  // expose, a resize or a switch of mode), else only what changed.
  void Present(const FrameBuffer& screen, bool whole);
  // The version of the frame buffer that the last present showed.
  std::uint64_t PresentedVersion() const { return presentedVersion_; }

  void ToggleFullScreen();
  bool FullScreen() const { return fullScreen_; }

 private:
  // Paints columns [left, right] of one game row onto the surface, whole-number scaled.
  void PaintSpan(SDL_Surface& surface, const FrameBuffer& screen, int row, int left, int right);
  void PaintWhole(SDL_Surface& surface, const FrameBuffer& screen);

  SDL_Window* window_ = nullptr;
  bool fullScreen_ = true;
  SDL_Rect display_{};   // the whole display, in screen coordinates
  SDL_Rect windowed_{};  // the window's place and size outside full screen
  std::uint64_t presentedVersion_ = 0;
  FrameBuffer::Pixels shown_{};  // the picture as last presented
  PictureRect place_{};          // where the picture is on the surface
  SDL_Surface* surfaceUsed_ = nullptr;
  std::array<std::uint32_t, 16> colours_{};  // the palette in the surface's pixel format
  std::vector<SDL_Rect> changed_;
};

}  // namespace platform::live
