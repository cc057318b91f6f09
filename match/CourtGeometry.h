#pragma once
// Where the court and everything on it stand, in screen pixels; both corners of a bar are
// included. The court drawing, the rally set-up, the frame, the paddle moves and the
// computer's paddle take their rows and columns from here, and so do random play's checks.
#include <cstdint>

#include "MatchState.h"
#include "ScreenBox.h"

namespace court {

// The blue frame band and the black playing field inside it: 23 pixels of blue, then a
// two-pixel white line on the band's innermost pixels, and one white line outside the band.
inline constexpr ScreenBox Band{40, 30, 600, 300};
inline constexpr ScreenBox Field{65, 55, 575, 275};
inline constexpr ScreenBox OuterOutline = Grown(Band, 1);
inline constexpr ScreenBox InnerOutlineInnerLine = Grown(Field, 1);
inline constexpr ScreenBox InnerOutlineOuterLine = Grown(Field, 2);

// The scoreboard row under the court: the caption, and the names 20 rows lower.
inline constexpr std::int16_t CaptionX = 290;
inline constexpr std::int16_t CaptionY = 330;
inline constexpr std::int16_t NameY = CaptionY + 20;
inline constexpr std::int16_t LeftNameX = 55;
inline constexpr std::int16_t RightNameX = 540;

// The ball: concentric circles up to its radius, moving one step on each axis per frame.
inline constexpr std::int16_t BallRadius = 5;
inline constexpr std::int16_t BallStep = 5;
inline constexpr std::int16_t BallStartX = 320;
inline constexpr std::int16_t BallStartY = 160;
// The ball's rows at or beyond which it turns: its circles then touch the field's edges.
inline constexpr std::int16_t CourtTop = Field.Y1 + BallRadius;
inline constexpr std::int16_t CourtBottom = Field.Y2 - BallRadius;

// The paddle bars: 8 columns wide, Y2 = Y1 + PaddleLength, moved PaddleStep rows at a time
// between their stops on the field's first and last rows. The stops are met exactly because
// the bars start a whole number of steps from them.
inline constexpr std::int16_t PaddleLength = 50;
inline constexpr std::int16_t PaddleStep = 5;
inline constexpr std::int16_t PaddleStartY1 = 130;
inline constexpr PaddleBar LeftPaddleStart{66, PaddleStartY1, 73, PaddleStartY1 + PaddleLength};
inline constexpr PaddleBar RightPaddleStart{567, PaddleStartY1, 574, PaddleStartY1 + PaddleLength};
inline constexpr std::int16_t PaddleTopStop = Field.Y1;     // Y1 at the top stop
inline constexpr std::int16_t PaddleBottomStop = Field.Y2;  // Y2 at the bottom stop
static_assert((PaddleStartY1 - PaddleTopStop) % PaddleStep == 0 &&
              (PaddleBottomStop - PaddleStartY1 - PaddleLength) % PaddleStep == 0);
// A paddle reaches the ball this many rows beyond either end of its bar.
inline constexpr std::int16_t PaddleReach = BallRadius;

// The columns that the frame tests for equality. The ball meets them exactly only because
// every rally starts it at BallStartX and it moves by BallStep. At the hit columns the
// ball's outer circle stops one column short of the bar; the mark columns, where the
// paddle's rows are noted, lie two frames before the hits; a ball that was not struck is
// missed once it is past the column one step beyond the hit.
inline constexpr std::int16_t RightHitColumn = 560;
inline constexpr std::int16_t LeftHitColumn = 80;
inline constexpr std::int16_t RightMarkColumn = RightHitColumn - 2 * BallStep;
inline constexpr std::int16_t LeftMarkColumn = LeftHitColumn + 2 * BallStep;
inline constexpr std::int16_t RightMissBeyond = RightHitColumn + BallStep;
inline constexpr std::int16_t LeftMissBeyond = LeftHitColumn - BallStep;
static_assert((RightHitColumn - BallStartX) % BallStep == 0 && (BallStartX - LeftHitColumn) % BallStep == 0);
static_assert(RightHitColumn + BallRadius < RightPaddleStart.X1 &&
              LeftHitColumn - BallRadius > LeftPaddleStart.X2);

// The point marks: discs on the caption's row, 17 columns apart, the left side's running
// rightwards from column 57, the right side's leftwards from 583.
inline constexpr std::int16_t PointMarkRow = CaptionY;
inline constexpr std::int16_t PointMarkRadius = 7;
inline constexpr std::int16_t PointMarkSpacing = 17;
constexpr std::int16_t LeftPointMarkX(int score) {
  return static_cast<std::int16_t>(40 + PointMarkSpacing * score);
}
constexpr std::int16_t RightPointMarkX(int score) {
  return static_cast<std::int16_t>(600 - PointMarkSpacing * score);
}

}  // namespace court
