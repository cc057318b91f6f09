#pragma once
// Where the 640 x 480 picture goes in a window or on a display, centred on black. By default
// it fills the largest 4:3 area that fits, scaled sharply (SharpScaling.h); as a choice, the
// largest whole multiple that fits, every game pixel a square of equal size. An output
// smaller than the picture gets the largest 4:3 area either way.
namespace platform::host {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

enum class Scaling {
  Fill,         // the largest 4:3 area that fits
  WholeFactor,  // the largest whole multiple of 640 x 480 that fits
};

// The picture's place in an output of this many pixels.
PictureRect FitPicture(int outputWidth, int outputHeight, Scaling scaling);

// Whether the place holds the picture at a whole factor, every game pixel a square.
bool IsWholeMultiple(const PictureRect& place);

// The whole factor by which `gamePixels` are first scaled up, with nearest neighbour, on
// their way to `outputPixels`: the smallest that reaches the output (at least 1), so that
// the linear scaling after it only shrinks, and mixes at most one output pixel at each edge
// of a game pixel.
int PrescaleFactor(int gamePixels, int outputPixels);

// The window's size factor: the largest whole multiple of 640 x 480 that fits the desktop,
// at least 1.
int WindowScale(int desktopWidth, int desktopHeight);

}  // namespace platform::host
