#include "platform/TextRenderer.h"

#include <algorithm>

#include "platform/BitmapFont.h"
#include "platform/Raster.h"

namespace platform {
namespace {

constexpr int BitmapCell = 8;  // the bitmap font's glyphs are 8 x 8 pixels

// Stroked text at size 1 is three fifths of the font's design size of 2/3 pixel per font
// unit: 2/5 pixel per unit, and size times that for larger sizes.
constexpr int StrokeScaleNumerator = 2;
constexpr int StrokeScaleDenominator = 5;

int FloorDivide(int dividend, int divisor) {
  const int quotient = dividend / divisor;
  return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A position in font units to pixels, rounded to the nearest pixel with halves going up.
// Positions are always measured from the start of the text, never from the previous
// glyph, so the rounding cannot add up along a line.
int UnitsToPixels(int units, int size) {
  return FloorDivide(2 * StrokeScaleNumerator * size * units + StrokeScaleDenominator,
                     2 * StrokeScaleDenominator);
}

// The glyph of a character, or nullptr for a character the font has no glyph for.
const StrokeGlyph* GlyphOf(const StrokeFont& font, char character) {
  const int index = static_cast<unsigned char>(character) - static_cast<unsigned char>(font.firstCharacter);
  if (index < 0 || index >= static_cast<int>(font.glyphs.size())) return nullptr;
  return &font.glyphs[static_cast<std::size_t>(index)];
}

// A character outside the font draws nothing and moves the pen as a space does.
int AdvanceOf(const StrokeFont& font, char character) {
  const StrokeGlyph* glyph = GlyphOf(font, character);
  if (glyph == nullptr) glyph = GlyphOf(font, ' ');
  return glyph == nullptr ? 0 : glyph->right - glyph->left;
}

int AdvanceUnits(const StrokeFont& font, std::string_view text) {
  int units = 0;
  for (char character : text) {
    units += AdvanceOf(font, character);
  }
  return units;
}

// Sizes run from 1 to 10; 0 counts as 1 and anything above 10 as 10.
constexpr int LargestSize = 10;

int SizeOf(TextStyle style) {
  return std::clamp<int>(style.size, 1, LargestSize);
}

// The horizontal layouts hand every pixel to plot(along, across), measured from the box's
// top-left.
template <class Plot>
void LayOutStroked(const StrokeFont& font, int size, std::string_view text, Plot&& plot) {
  int pen = 0;  // font units from the start of the text
  for (char character : text) {
    if (const StrokeGlyph* glyph = GlyphOf(font, character)) {
      bool started = false;
      int lastX = 0;
      int lastY = 0;
      for (std::size_t i = 0; i < glyph->pointCount; ++i) {
        const StrokePoint point = font.points[glyph->firstPoint + i];
        const int x = UnitsToPixels(pen + point.x - glyph->left, size);
        const int y = UnitsToPixels(point.y - font.top, size);
        if (point.penDown && started) TraceLine(lastX, lastY, x, y, plot);
        started = true;
        lastX = x;
        lastY = y;
      }
    }
    pen += AdvanceOf(font, character);
  }
}

// Each set bit of a cell is a size x size block.
template <class Plot>
void LayOutBitmap(int size, std::string_view text, Plot&& plot) {
  const auto& glyphs = BitmapFont8x8();
  int left = 0;
  for (char character : text) {
    const BitmapGlyph& glyph = glyphs[static_cast<unsigned char>(character)];
    for (int row = 0; row < BitmapCell; ++row) {
      for (int column = 0; column < BitmapCell; ++column) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) == 0) continue;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) {
            plot(left + column * size + dx, row * size + dy);
          }
        }
      }
    }
    left += BitmapCell * size;
  }
}

}  // namespace

TextStyle TextRenderer::Effective(TextStyle style) const {
  if (style.font == TriplexFont && triplex_ == nullptr) return {DefaultFont, style.direction, 1};
  // Only the triplex font is stroked; any other font number is the bitmap font.
  if (style.font != TriplexFont) style.font = DefaultFont;
  return style;
}

int TextRenderer::Advance(TextStyle style, std::string_view text) const {
  style = Effective(style);
  if (style.font == TriplexFont) return UnitsToPixels(AdvanceUnits(*triplex_, text), SizeOf(style));
  return BitmapCell * SizeOf(style) * static_cast<int>(text.size());
}

int TextRenderer::Thickness(TextStyle style) const {
  style = Effective(style);
  if (style.font == TriplexFont) return UnitsToPixels(triplex_->bottom - triplex_->top, SizeOf(style)) + 1;
  return BitmapCell * SizeOf(style);
}

int TextRenderer::LastAlong(TextStyle style, std::string_view text) const {
  style = Effective(style);
  // A stroked glyph may touch its right bearing, which is where the pen ends up.
  if (style.font == TriplexFont) return Advance(style, text);
  return Advance(style, text) - 1;
}

void TextRenderer::Draw(FrameBuffer& screen, TextStyle style, int x, int y, std::string_view text,
                        std::uint8_t colour) const {
  style = Effective(style);
  const auto place = [&](auto&& plot) {
    if (style.font == TriplexFont) {
      LayOutStroked(*triplex_, SizeOf(style), text, plot);
    } else {
      LayOutBitmap(SizeOf(style), text, plot);
    }
  };
  if (style.direction == VerticalDirection) {
    const int last = LastAlong(style, text);
    place([&](int along, int across) { screen.Plot(x + across, y + last - along, colour); });
  } else {
    place([&](int along, int across) { screen.Plot(x + along, y + across, colour); });
  }
}

}  // namespace platform
