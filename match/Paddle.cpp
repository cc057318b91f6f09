/*
 * Moves a bar by blacking out the strip it leaves and then painting the whole bar at its new rows.
 * Both moves first mark the paddle free, then record a stop if the step reached one.
 */
#include "match/Paddle.h"

#include "match/CourtGeometry.h"
#include "platform/Graph.h"

namespace {

using court::PaddleLength;
using court::PaddleStep;

void DrawBar(const PaddleBar& paddle) {
  platform::Bar(paddle.X1, paddle.Y1, paddle.X2, paddle.Y2);
}

}  // namespace

// The black strip is six rows deep, one more than the bar leaves; the redraw paints that
// row again.
void MovePaddleUp(PaddleBar& paddle, std::uint8_t& stop) {
  stop = PaddleFree;
  platform::SetFillStyle(platform::SolidFill, platform::Black);
  // A bar on rows 130 to 180 blacks out 175 to 180, then is drawn on 125 to 175.
  platform::Bar(paddle.X1, static_cast<std::int16_t>(paddle.Y1 + PaddleLength - PaddleStep), paddle.X2,
                paddle.Y2);
  platform::SetFillStyle(platform::SolidFill, platform::Magenta);
  paddle.Y1 = static_cast<std::int16_t>(paddle.Y1 - PaddleStep);
  paddle.Y2 = static_cast<std::int16_t>(paddle.Y2 - PaddleStep);
  DrawBar(paddle);
  // From Y1 = 60 one step gives 55, the field's first row, so the stop is set.
  if (paddle.Y1 <= court::PaddleTopStop) stop = AtTopStop;
}

void MovePaddleDown(PaddleBar& paddle, std::uint8_t& stop) {
  stop = PaddleFree;
  platform::SetFillStyle(platform::SolidFill, platform::Black);
  // Here rows 130 to 135 go black and the bar returns on 135 to 185.
  platform::Bar(paddle.X1, paddle.Y1, paddle.X2,
                static_cast<std::int16_t>(paddle.Y2 - PaddleLength + PaddleStep));
  platform::SetFillStyle(platform::SolidFill, platform::Magenta);
  paddle.Y1 = static_cast<std::int16_t>(paddle.Y1 + PaddleStep);
  paddle.Y2 = static_cast<std::int16_t>(paddle.Y2 + PaddleStep);
  DrawBar(paddle);
  if (paddle.Y2 >= court::PaddleBottomStop) stop = AtBottomStop;
}
