#pragma once
// Where the 640 x 480 picture goes in a window or on a display: the largest whole factor
// that fits, centred on black, so every game pixel stays a sharp square. Only an output
// smaller than the picture gets a fractional factor, keeping 4:3.
namespace platform::host {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The picture's place in an output of this many pixels.
PictureRect FitPicture(int outputWidth, int outputHeight);

// The window's size factor: the largest whole multiple of 640 x 480 that fits the desktop,
// at least 1.
int WindowScale(int desktopWidth, int desktopHeight);

}  // namespace platform::host
