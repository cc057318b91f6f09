#include "ScreenChecks.h"

#include <algorithm>

namespace randomplay {
namespace {

constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Blue = 1;
constexpr std::uint8_t Cyan = 3;
constexpr std::uint8_t Red = 4;
constexpr std::uint8_t Magenta = 5;
constexpr std::uint8_t LightBlue = 9;
constexpr std::uint8_t White = 15;

struct Point {
  int x;
  int y;
  std::uint8_t colour;
};

bool AllShown(const platform::FrameBuffer& screen, std::initializer_list<Point> points) {
  return std::all_of(points.begin(), points.end(),
                     [&](const Point& p) { return screen.At(p.x, p.y) == p.colour; });
}

}  // namespace

int PointMarkPixels(const platform::FrameBuffer& screen, int x, std::uint8_t colour) {
  int count = 0;
  for (int r = 1; r <= 7; ++r) {
    count += screen.At(x - r, PointMarkRow) == colour;
    count += screen.At(x + r, PointMarkRow) == colour;
    count += screen.At(x, PointMarkRow - r) == colour;
    count += screen.At(x, PointMarkRow + r) == colour;
  }
  return count;
}

bool PointMarkShown(const platform::FrameBuffer& screen, int x, std::uint8_t colour) {
  return PointMarkPixels(screen, x, colour) == 28;
}

bool PaddleShown(const platform::FrameBuffer& screen, const PaddleBar& paddle) {
  const int middle = (paddle.Y1 + paddle.Y2) / 2;
  return AllShown(screen, {{paddle.X1, paddle.Y1, Magenta},
                           {paddle.X2, paddle.Y1, Magenta},
                           {paddle.X1, paddle.Y2, Magenta},
                           {paddle.X2, paddle.Y2, Magenta},
                           {(paddle.X1 + paddle.X2) / 2, middle, Magenta}}) &&
         screen.At(paddle.X1, paddle.Y1 - 1) != Magenta && screen.At(paddle.X2, paddle.Y2 + 1) != Magenta;
}

bool BallShown(const platform::FrameBuffer& screen, int x, int y) {
  return AllShown(
      screen, {{x - 5, y, LightBlue}, {x + 5, y, LightBlue}, {x, y - 5, LightBlue}, {x, y + 5, LightBlue}});
}

bool CourtShown(const platform::FrameBuffer& screen) {
  return AllShown(screen, {{39, 29, White},
                           {601, 301, White},
                           {40, 30, Blue},
                           {600, 300, Blue},
                           {62, 52, Blue},
                           {578, 278, Blue},
                           {63, 53, White},
                           {64, 54, White},
                           {577, 277, White},
                           {65, 55, Black},
                           {575, 275, Black},
                           {65, 275, Black},
                           {575, 55, Black},
                           {320, 160, Black}});
}

bool TitleScreenShown(const platform::FrameBuffer& screen) {
  return AllShown(screen, {{271, 51, Cyan},
                           {269, 49, White},
                           {268, 48, White},
                           {258, 148, Red},
                           {382, 232, Red},
                           {258, 282, Red},
                           {51, 71, White},
                           {49, 69, Red},
                           {48, 68, Red},
                           {571, 451, Red},
                           {572, 452, Red}});
}

TextOnBlack ReadTextOnBlack(const platform::FrameBuffer& screen) {
  TextOnBlack text;
  text.top = platform::ScreenHeight;
  text.left = platform::ScreenWidth;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      const std::uint8_t c = screen.At(x, y);
      if (c == Black) continue;
      ++text.pixels;
      if (!text.colour) {
        text.colour = c;
      } else if (*text.colour != c) {
        text.oneColour = false;
      }
      text.top = std::min(text.top, y);
      text.bottom = std::max(text.bottom, y);
      text.left = std::min(text.left, x);
      text.right = std::max(text.right, x);
    }
  }
  return text;
}

}  // namespace randomplay
