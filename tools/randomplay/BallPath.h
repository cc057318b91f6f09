#pragma once
// Where the ball will cross a column, by the rally frame's own rules: for a player that
// steers its paddle there (random play, and the tests' players). Not a check: random play's
// checks keep rules of their own.
#include "match/CourtGeometry.h"

namespace randomplay {

// The ball's row when it reaches `column`, from (x, y) with these steps, bouncing at the
// court's rows as the frame does: the bounce looked at before each step. A column it never
// reaches gives the row after 200 steps.
inline int BallRowAtColumn(int x, int y, int stepX, int stepY, int column) {
  for (int steps = 0; steps < 200 && x != column; ++steps) {
    if (y <= court::CourtTop || y >= court::CourtBottom) stepY = -stepY;
    x += stepX;
    y -= stepY;
  }
  return y;
}

}  // namespace randomplay
