#pragma once
// Where the pixels of a one-pixel line and of a one-pixel circle lie. The tracers hand each
// pixel to a callback, so the same shapes serve the screen and the text renderer.
#include <cstdlib>

namespace platform {

// Bresenham's line from (x0, y0) to (x1, y1), both ends included, every pixel once.
template <class Plot>
void TraceLine(int x0, int y0, int x1, int y1, Plot&& plot) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

// The midpoint circle of the given radius about (0, 0), as offsets from the centre. One
// octant is computed and mirrored eight ways; on the axes and the diagonals the mirror
// images coincide, and those pixels are handed over once only. Radius 0 is the centre.
template <class Plot>
void TraceCircle(int radius, Plot&& plot) {
  if (radius < 0) return;
  if (radius == 0) {
    plot(0, 0);
    return;
  }
  int x = 0;
  int y = radius;
  int decision = 1 - radius;
  while (x <= y) {
    if (x == 0) {
      plot(0, y);
      plot(0, -y);
      plot(y, 0);
      plot(-y, 0);
    } else if (x == y) {
      plot(x, y);
      plot(-x, y);
      plot(x, -y);
      plot(-x, -y);
    } else {
      plot(x, y);
      plot(-x, y);
      plot(x, -y);
      plot(-x, -y);
      plot(y, x);
      plot(-y, x);
      plot(y, -x);
      plot(-y, -x);
    }
    ++x;
    if (decision < 0) {
      decision += 2 * x + 1;
    } else {
      --y;
      decision += 2 * (x - y) + 1;
    }
  }
}

}  // namespace platform
