#pragma once
// What random play looks for in the frame buffer: the pictures the game state implies.
#include <cstdint>
#include <optional>

#include "match/MatchState.h"
#include "platform/FrameBuffer.h"

namespace randomplay {

// Every pixel of the mark's circles on its row and column through the centre has the colour.
// The marks stand on court::PointMarkRow, at court::LeftPointMarkX and RightPointMarkX.
bool PointMarkShown(const platform::FrameBuffer& screen, int x, std::uint8_t colour);
// The mark's pixels on both axes, radius 1 to 7, that have the colour (28 for a whole mark).
int PointMarkPixels(const platform::FrameBuffer& screen, int x, std::uint8_t colour);

// The bar's corners are magenta and the rows just above and below it are not.
bool PaddleShown(const platform::FrameBuffer& screen, const PaddleBar& paddle);
// The ball's outer circle, at its four ends, is light blue.
bool BallShown(const platform::FrameBuffer& screen, int x, int y);
// The frame band, its outlines and the black field's corners.
bool CourtShown(const platform::FrameBuffer& screen);
// The "MENU" box, the credit panels and the buttons' frames.
bool TitleScreenShown(const platform::FrameBuffer& screen);

// The colours of a screen that shows at most one text on black.
struct TextOnBlack {
  int pixels = 0;                      // not black
  std::optional<std::uint8_t> colour;  // the one colour of them all, if there is one
  bool oneColour = true;
  int top = 0, bottom = -1, left = 0, right = -1;  // bounds of the pixels that are not black
};
TextOnBlack ReadTextOnBlack(const platform::FrameBuffer& screen);

}  // namespace randomplay
