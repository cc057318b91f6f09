#pragma once
// Text in the two fonts and the two directions. A text is laid out horizontally, in a box
// whose top-left is the point given; vertical text is that same layout turned a quarter
// turn counter-clockwise about the box, so it reads upward with its first character at
// the bottom and the glyph tops facing left, and the box's top-left is again the point.
//
// Bitmap text: 8 x 8 cells side by side. Stroked text: the font's points scaled by 2/5
// pixel per font unit (times the size), joined by one-pixel lines; the box's top is the
// font's top, each glyph starts at its left bearing and the pen moves by right - left.
// Every point is placed from the start of the text and rounded to the nearest pixel,
// halves upwards, so rounding never builds up along a text. A character the stroked font
// has no glyph for draws nothing and moves the pen as a space does. Sizes 0 and above 10
// count as 1 and 10.
#include <cstdint>
#include <string_view>

#include "FrameBuffer.h"
#include "StrokeFont.h"
#include "Surface.h"

namespace platform {

class TextRenderer {
 public:
  // triplex: the stroked font, or nullptr when it is missing; the stroked style then
  // falls back to the bitmap font at size 1, keeping the direction.
  explicit TextRenderer(const StrokeFont* triplex) : triplex_(triplex) {}

  // How far the pen moves along the text's direction, in pixels.
  int Advance(TextStyle style, std::string_view text) const;
  // Pixels the text's box spans across its direction.
  int Thickness(TextStyle style) const;

  void Draw(FrameBuffer& screen, TextStyle style, int x, int y, std::string_view text,
            std::uint8_t colour) const;

 private:
  // The style as it will be drawn with the fonts at hand.
  TextStyle Effective(TextStyle style) const;
  // The farthest pixel along the direction that the horizontal layout may reach: the last
  // column of the last bitmap cell, or the stroked pen's end, which a glyph reaching its
  // right bearing touches. Turned text puts this on the box's top row.
  int LastAlong(TextStyle style, std::string_view text) const;

  const StrokeFont* triplex_;
};

}  // namespace platform
