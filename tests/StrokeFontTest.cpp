// The compiled-in triplex table: every glyph that draws something moves the pen on, so no
// letter is written on top of the next.
#include <gtest/gtest.h>

#include "platform/StrokeFont.h"

TEST(StrokeFont, EveryGlyphWithInkAdvancesBeyondIt) {
  const platform::StrokeFont& font = platform::TriplexStrokeFont();
  ASSERT_EQ(font.glyphs.size(), 96u);
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const platform::StrokeGlyph& glyph = font.glyphs[i];
    const char character = static_cast<char>(font.firstCharacter + static_cast<int>(i));
    if (glyph.pointCount == 0) continue;
    EXPECT_GT(glyph.right, glyph.left) << "'" << character << "'";
    for (std::size_t p = glyph.firstPoint; p < glyph.firstPoint + glyph.pointCount; ++p) {
      EXPECT_GE(font.points[p].x, glyph.left) << "'" << character << "'";
      EXPECT_LE(font.points[p].x, glyph.right) << "'" << character << "'";
    }
  }
}
