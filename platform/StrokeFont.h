#pragma once
// A stroked font: each glyph is a sequence of pen moves in font units, y growing
// downwards, with the glyph's left and right bearings giving its advance.
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct StrokePoint {
  std::int8_t x;
  std::int8_t y;
  bool penDown;  // false: move to this point without drawing
};

struct StrokeGlyph {
  std::int8_t left;   // left bearing; the glyph's origin is x = left
  std::int8_t right;  // right bearing; the advance is right - left
  std::uint16_t firstPoint;
  std::uint16_t pointCount;
};

// Every glyph's pen moves, one after another, kept as three planes (the x's, the y's, the
// pen bits) rather than as StrokePoints: they compress better, for the web page's download.
struct StrokePoints {
  std::span<const std::int8_t> x;
  std::span<const std::int8_t> y;
  std::span<const bool> penDown;

  StrokePoint operator[](std::size_t i) const { return {x[i], y[i], penDown[i]}; }
  std::size_t size() const { return x.size(); }
};

struct StrokeFont {
  char firstCharacter;  // glyphs cover firstCharacter .. firstCharacter + glyphs.size() - 1
  std::span<const StrokeGlyph> glyphs;
  StrokePoints points;
  std::int8_t top;     // highest font unit any glyph reaches: the top of the text box
  std::int8_t bottom;  // lowest font unit any glyph reaches: the bottom of the text box
};

// The Hershey Roman triplex font, compiled in at build time.
const StrokeFont& TriplexStrokeFont();

}  // namespace platform
