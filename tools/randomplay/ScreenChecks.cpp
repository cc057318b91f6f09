/*
 * Compares a few chosen pixels of the frame buffer with the colours a correctly drawn picture must
 * have there, so a check costs little and needs no stored image. The yes-or-no checks for the
 * paddle, ball, court and title screen list their points and hand them to AllShown, while the
 * point marks are counted pixel by pixel. ReadTextOnBlack is the one full scan, since a text may
 * stand anywhere. All of them only read the screen and keep nothing between calls.
 */
#include "ScreenChecks.h"

#include <algorithm>

#include "match/CourtGeometry.h"
#include "platform/Palette.h"

namespace randomplay {
namespace {

using namespace platform;  // the colours
using court::BallRadius;
using court::PointMarkRadius;
using court::PointMarkRow;

// One expected pixel: its place on the screen and the palette index that must be there.
struct Point {
  int x;
  int y;
  std::uint8_t colour;
};

// Stops at the first pixel that differs; an empty list counts as shown.
bool AllShown(const platform::FrameBuffer& screen, std::initializer_list<Point> points) {
  return std::all_of(points.begin(), points.end(),
                     [&](const Point& p) { return screen.At(p.x, p.y) == p.colour; });
}

}  // namespace

// Walks outward from the centre along four arms, one pixel on each per radius. The centre itself
// is not counted, so a radius of 7 gives at most 4 * 7 = 28.
int PointMarkPixels(const platform::FrameBuffer& screen, int x, std::uint8_t colour) {
  int count = 0;
  for (int r = 1; r <= PointMarkRadius; ++r) {
    count += screen.At(x - r, PointMarkRow) == colour;
    count += screen.At(x + r, PointMarkRow) == colour;
    count += screen.At(x, PointMarkRow - r) == colour;
    count += screen.At(x, PointMarkRow + r) == colour;
  }
  return count;
}

bool PointMarkShown(const platform::FrameBuffer& screen, int x, std::uint8_t colour) {
  return PointMarkPixels(screen, x, colour) == 4 * PointMarkRadius;
}

// The pixels just outside two opposite corners must not be magenta, so a bar that is too tall, or
// a trail left by a move, does not pass as a paddle at this place.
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
  return AllShown(screen, {{x - BallRadius, y, LightBlue},
                           {x + BallRadius, y, LightBlue},
                           {x, y - BallRadius, LightBlue},
                           {x, y + BallRadius, LightBlue}});
}

// Corners of each ring, from the outer outline in to the field, and the ball's start place.
bool CourtShown(const platform::FrameBuffer& screen) {
  using namespace court;
  // The blue points one pixel outside the inner outline show that the band reaches right up to it.
  // The start place must be black, so this holds only while nothing is drawn there.
  return AllShown(screen, {{OuterOutline.X1, OuterOutline.Y1, White},
                           {OuterOutline.X2, OuterOutline.Y2, White},
                           {Band.X1, Band.Y1, Blue},
                           {Band.X2, Band.Y2, Blue},
                           {InnerOutlineOuterLine.X1 - 1, InnerOutlineOuterLine.Y1 - 1, Blue},
                           {InnerOutlineOuterLine.X2 + 1, InnerOutlineOuterLine.Y2 + 1, Blue},
                           {InnerOutlineOuterLine.X1, InnerOutlineOuterLine.Y1, White},
                           {InnerOutlineInnerLine.X1, InnerOutlineInnerLine.Y1, White},
                           {InnerOutlineOuterLine.X2, InnerOutlineOuterLine.Y2, White},
                           {Field.X1, Field.Y1, Black},
                           {Field.X2, Field.Y2, Black},
                           {Field.X1, Field.Y2, Black},
                           {Field.X2, Field.Y1, Black},
                           {BallStartX, BallStartY, Black}});
}

// The title screen's pixels are written here, not taken from shell/MenuGeometry.h: an
// independent oracle, so a wrong row there is caught rather than repeated.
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
  // The bounds start inside out, so the first pixel found sets all four. On a wholly black screen
  // they stay that way, with top at ScreenHeight and bottom at -1, and pixels is 0.
  text.top = platform::ScreenHeight;
  text.left = platform::ScreenWidth;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      const std::uint8_t c = screen.At(x, y);
      if (c == Black) continue;
      ++text.pixels;
      // The first pixel in row order sets the colour, and it stays set when a later one differs;
      // only oneColour tells whether it holds for the whole text.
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
