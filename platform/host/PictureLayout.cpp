/*
 * Works out, in integers alone, where the 4:3 picture sits in an output and by which factors it is
 * enlarged. FitPicture tries a whole factor or falls back on FourByThree, and both results go
 * through Centred. Nothing is kept between calls, so a resized output just needs a new call.
 */
#include "platform/host/PictureLayout.h"

#include <algorithm>

#include "platform/FrameBuffer.h"

namespace platform::host {
namespace {

PictureRect Centred(int outputWidth, int outputHeight, int width, int height) {
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// As large as fits, 4:3 to the nearest whole pixel along the other side.
PictureRect FourByThree(int outputWidth, int outputHeight) {
  // Cross-multiplied, this asks whether the output is at least as wide as 4:3, so that its height
  // is the limit. 1920 x 1080 gives a width of 1440 and an x of 240. Rounding to the nearest pixel
  // cannot push the side past the output.
  if (outputWidth * ScreenHeight >= outputHeight * ScreenWidth) {
    const int width = (2 * outputHeight * ScreenWidth + ScreenHeight) / (2 * ScreenHeight);
    return Centred(outputWidth, outputHeight, width, outputHeight);
  }
  const int height = (2 * outputWidth * ScreenHeight + ScreenWidth) / (2 * ScreenWidth);
  return Centred(outputWidth, outputHeight, outputWidth, height);
}

}  // namespace

PictureRect FitPicture(int outputWidth, int outputHeight, Scaling scaling) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int factor = std::min(outputWidth / ScreenWidth, outputHeight / ScreenHeight);
  if (scaling == Scaling::Fill || factor == 0) return FourByThree(outputWidth, outputHeight);
  return Centred(outputWidth, outputHeight, ScreenWidth * factor, ScreenHeight * factor);
}

bool IsWholeMultiple(const PictureRect& place) {
  const int factor = place.width / ScreenWidth;
  return factor >= 1 && place.width == ScreenWidth * factor && place.height == ScreenHeight * factor;
}

int PrescaleFactor(int gamePixels, int outputPixels) {
  if (gamePixels <= 0) return 1;
  // Rounds up: 640 to 1440 gives 2079 / 640 = 3.
  return std::max(1, (outputPixels + gamePixels - 1) / gamePixels);
}

int WindowScale(int desktopWidth, int desktopHeight) {
  return std::max(1, std::min(desktopWidth / ScreenWidth, desktopHeight / ScreenHeight));
}

}  // namespace platform::host
