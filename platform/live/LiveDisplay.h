#pragma once
// The window that shows the frame buffer: desktop full screen at start, a resizable window
// on request, the picture scaled by whole factors, nearest-neighbour, centred on black.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/FrameBuffer.h"

namespace platform::live {

class LiveDisplay {
 public:
  LiveDisplay() = default;
  LiveDisplay(const LiveDisplay&) = delete;
  LiveDisplay& operator=(const LiveDisplay&) = delete;
  ~LiveDisplay();

  // Starts SDL's video and opens the window; false when there is no display to open.
  bool Open();
  bool IsOpen() const { return renderer_ != nullptr; }

  // Shows the frame buffer as it is now.
  void Present(const FrameBuffer& screen);
  // The version of the frame buffer that the last present showed.
  std::uint64_t PresentedVersion() const { return presentedVersion_; }

  void ToggleFullScreen();
  bool FullScreen() const { return fullScreen_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullScreen_ = true;
  SDL_Rect display_{};   // the whole display, in screen coordinates
  SDL_Rect windowed_{};  // the window's place and size outside full screen
  std::uint64_t presentedVersion_ = 0;
  std::array<std::uint32_t, 16> colours_{};
};

}  // namespace platform::live
