#pragma once
// The game's icon: the top-left corner of the court in a rally, as the game itself draws
// it (the court's band and outlines, the left paddle at its top stop, the ball flying
// toward it), cut as a square of game pixels and scaled to each size of the desktop's
// icon theme.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/Surface.h"

namespace icon {

// The square of the screen the icon shows: the court's corner at (39, 29), 64 x 64 pixels.
inline constexpr int SceneLeft = 50;
inline constexpr int SceneTop = 40;
inline constexpr int SceneSize = 64;

// A square of the screen, `side` game pixels across from (left, top).
struct SceneSquare {
  int left = SceneLeft;
  int top = SceneTop;
  int side = SceneSize;
};

// For a maskable web icon, which a launcher cuts to a shape of its own and keeps whole only
// within the middle circle of 80 % of its side: the icon's scene in the middle of a square
// of the screen twice as wide, its corners within that circle.
inline constexpr SceneSquare MaskableScene{SceneLeft - SceneSize / 2, SceneTop - SceneSize / 2,
                                           2 * SceneSize};

// The sizes of the hicolor icon theme's application icons that desktops look for.
inline constexpr std::array<int, 8> IconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Draws the scene on the surface with the game's own drawing procedures, run in process on
// a virtual console (left installed as the platform).
void DrawIconScene(platform::Surface& surface);

struct RgbImage {
  int size = 0;                      // width and height
  std::vector<std::uint8_t> pixels;  // red, green, blue, row by row

  const std::uint8_t* At(int x, int y) const { return &pixels[static_cast<std::size_t>((y * size + x) * 3)]; }
};

// The scene's square (or another square of the screen) at `size` x `size`: each icon pixel
// is the average colour of the game pixels it covers, so whole multiples keep every game
// pixel a sharp square and smaller sizes stay faithful in colour.
RgbImage ScaleScene(const platform::FrameBuffer& screen, int size, const SceneSquare& square = {});

}  // namespace icon
