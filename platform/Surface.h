#pragma once
// The graphics surface the game draws on: the frame buffer plus the drawing state that
// carries over from call to call (drawing colour, fill, text style). The operations keep
// the graphics library's own names and meanings.
#include <cstdint>
#include <string_view>

#include "FrameBuffer.h"
#include "GraphStyles.h"
#include "Palette.h"
#include "StrokeFont.h"

namespace platform {

struct TextStyle {
  std::uint16_t font = DefaultFont;
  std::uint16_t direction = HorizontalDirection;
  std::uint16_t size = 1;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct FillSettings {
  std::uint16_t pattern = SolidFill;
  std::uint8_t colour = White;
  friend bool operator==(const FillSettings&, const FillSettings&) = default;
};

class Surface {
 public:
  // triplex: the stroked font; nullptr stands for a font that could not be loaded, in
  // which case stroked text falls back to the bitmap font in the requested direction.
  explicit Surface(const StrokeFont* triplex = &TriplexStrokeFont());

  // Enters the graphics mode: black screen, drawing state at its start values.
  void Reset();

  void ClearDevice();
  void SetColor(std::uint16_t colour);
  void SetFillStyle(std::uint16_t pattern, std::uint16_t colour);
  void SetBkColor(std::uint16_t colour);
  void Bar(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Circle(int x, int y, int radius);
  void PutPixel(int x, int y, std::uint16_t colour);
  void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size);
  void OutTextXY(int x, int y, std::string_view text);

  // Size of the box a text takes in the current style, along and across its direction.
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  std::uint8_t Color() const { return colour_; }
  FillSettings CurrentFill() const { return fill_; }
  TextStyle Style() const { return style_; }
  std::uint8_t BackgroundColor() const { return background_; }

  // The pixels drawn so far.
  FrameBuffer& Frame() { return frame_; }
  const FrameBuffer& Frame() const { return frame_; }

 private:
  const StrokeFont* triplex_;
  FrameBuffer frame_;
  std::uint8_t colour_ = White;
  FillSettings fill_;
  TextStyle style_;
  std::uint8_t background_ = Black;
};

}  // namespace platform
