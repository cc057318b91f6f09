#pragma once
// Pixel sets read back from a frame buffer, for tests that look at what was really drawn.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/FrameBuffer.h"

namespace screen_pixels {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// Every pixel of the screen that has the given colour.
inline PixelSet PixelsOfColour(const platform::FrameBuffer& screen, std::uint8_t colour) {
  PixelSet pixels;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      if (screen.At(x, y) == colour) pixels.insert({x, y});
    }
  }
  return pixels;
}

// Every pixel that is not black.
inline PixelSet LitPixels(const platform::FrameBuffer& screen) {
  PixelSet pixels;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      if (screen.At(x, y) != 0) pixels.insert({x, y});
    }
  }
  return pixels;
}

// Every pixel of the inclusive rectangle from (left, top) to (right, bottom).
inline PixelSet FilledRectangle(int left, int top, int right, int bottom) {
  PixelSet pixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      pixels.insert({x, y});
  }
  return pixels;
}

inline PixelSet Shifted(const PixelSet& pixels, int dx, int dy) {
  PixelSet moved;
  for (auto [x, y] : pixels)
    moved.insert({x + dx, y + dy});
  return moved;
}

inline PixelSet OnScreen(const PixelSet& pixels) {
  PixelSet visible;
  for (auto [x, y] : pixels) {
    if (platform::FrameBuffer::Contains(x, y)) visible.insert({x, y});
  }
  return visible;
}

// The smallest inclusive rectangle holding every pixel of a non-empty set.
struct Bounds {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

inline Bounds BoundsOf(const PixelSet& pixels) {
  Bounds bounds{platform::ScreenWidth, platform::ScreenHeight, -1, -1};
  for (auto [x, y] : pixels) {
    bounds.left = std::min(bounds.left, x);
    bounds.top = std::min(bounds.top, y);
    bounds.right = std::max(bounds.right, x);
    bounds.bottom = std::max(bounds.bottom, y);
  }
  return bounds;
}

}  // namespace screen_pixels
