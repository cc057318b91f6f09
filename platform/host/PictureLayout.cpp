#include "platform/host/PictureLayout.h"

#include <algorithm>

#include "platform/FrameBuffer.h"

namespace platform::host {

PictureRect FitPicture(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int factor = std::min(outputWidth / ScreenWidth, outputHeight / ScreenHeight);
  int width = ScreenWidth * factor;
  int height = ScreenHeight * factor;
  if (factor == 0) {
    // Smaller than the picture: as large as fits, still 4:3, rounded down to whole pixels.
    width = std::min(outputWidth, outputHeight * ScreenWidth / ScreenHeight);
    height = width * ScreenHeight / ScreenWidth;
  }
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

int WindowScale(int desktopWidth, int desktopHeight) {
  return std::max(1, std::min(desktopWidth / ScreenWidth, desktopHeight / ScreenHeight));
}

}  // namespace platform::host
