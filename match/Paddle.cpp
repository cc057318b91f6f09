#include "match/Paddle.h"

#include "platform/Graph.h"

namespace {

constexpr std::uint16_t Black = 0;
constexpr std::uint16_t Magenta = 5;
constexpr std::int16_t Step = 5;

void DrawBar(const PaddleBar& paddle) {
  platform::Bar(paddle.X1, paddle.Y1, paddle.X2, paddle.Y2);
}

}  // namespace

// The black strip is six rows deep, one more than the bar leaves; the redraw paints that
// row again.
void MovePaddleUp(PaddleBar& paddle, std::uint8_t& stop) {
  stop = PaddleFree;
  platform::SetFillStyle(platform::SolidFill, Black);
  platform::Bar(paddle.X1, static_cast<std::int16_t>(paddle.Y1 + 45), paddle.X2, paddle.Y2);
  platform::SetFillStyle(platform::SolidFill, Magenta);
  paddle.Y1 = static_cast<std::int16_t>(paddle.Y1 - Step);
  paddle.Y2 = static_cast<std::int16_t>(paddle.Y2 - Step);
  DrawBar(paddle);
  if (paddle.Y1 < 56) stop = AtTopStop;
}

void MovePaddleDown(PaddleBar& paddle, std::uint8_t& stop) {
  stop = PaddleFree;
  platform::SetFillStyle(platform::SolidFill, Black);
  platform::Bar(paddle.X1, paddle.Y1, paddle.X2, static_cast<std::int16_t>(paddle.Y2 - 45));
  platform::SetFillStyle(platform::SolidFill, Magenta);
  paddle.Y1 = static_cast<std::int16_t>(paddle.Y1 + Step);
  paddle.Y2 = static_cast<std::int16_t>(paddle.Y2 + Step);
  DrawBar(paddle);
  if (paddle.Y2 > 274) stop = AtBottomStop;
}
