/*
 * Turns drawing calls into pixels of the frame buffer, using the colours and styles that earlier
 * calls left behind. Colours are cut to four bits before they are stored or plotted. Clipping is
 * left to the frame buffer, so shapes may lie partly or wholly off the screen.
 */
#include "platform/Surface.h"

#include <utility>

#include "platform/Raster.h"
#include "platform/TextRenderer.h"

namespace platform {
namespace {

// Keeps the low four bits: 16 becomes 0 and 31 becomes 15.
std::uint8_t Masked(std::uint16_t colour) {
  return static_cast<std::uint8_t>(colour & 0x0F);
}

}  // namespace

Surface::Surface(const StrokeFont* triplex) : triplex_(triplex) {}

void Surface::Reset() {
  ClearDevice();
  colour_ = White;
  fill_ = FillSettings{};
  style_ = TextStyle{};
  background_ = Black;
}

void Surface::ClearDevice() {
  // Touches only the pixels; colours, fill and text style stay as they are, unlike in Reset.
  frame_.Fill(Black);
}

void Surface::SetColor(std::uint16_t colour) {
  colour_ = Masked(colour);
}

// Every pattern fills solid; the game asks for no other.
void Surface::SetFillStyle(std::uint16_t pattern, std::uint16_t colour) {
  fill_ = {pattern, Masked(colour)};
}

void Surface::SetBkColor(std::uint16_t colour) {
  background_ = Masked(colour);
}

void Surface::Bar(int x1, int y1, int x2, int y2) {
  // Only the rows need ordering here, since FillRow orders x1 and x2 itself.
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    frame_.FillRow(y, x1, x2, fill_.colour);
}

void Surface::Rectangle(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  frame_.FillRow(y1, x1, x2, colour_);
  // Coinciding edges are drawn once and the side loop skips the corner rows, so no pixel is
  // plotted or counted as clipped twice. From (0, 0) to (3, 2), rows 0 and 2 take four pixels each
  // and row 1 takes two.
  if (y2 != y1) frame_.FillRow(y2, x1, x2, colour_);
  for (int y = y1 + 1; y < y2; ++y) {
    frame_.Plot(x1, y, colour_);
    if (x2 != x1) frame_.Plot(x2, y, colour_);
  }
}

void Surface::Circle(int x, int y, int radius) {
  // The tracer yields offsets about (0, 0), moved here to the centre; a negative radius draws
  // nothing.
  TraceCircle(radius, [&](int dx, int dy) { frame_.Plot(x + dx, y + dy, colour_); });
}

void Surface::PutPixel(int x, int y, std::uint16_t colour) {
  frame_.Plot(x, y, Masked(colour));
}

void Surface::SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  style_ = {font, direction, size};
}

void Surface::OutTextXY(int x, int y, std::string_view text) {
  TextRenderer(triplex_).Draw(frame_, style_, x, y, text, colour_);
}

int Surface::TextWidth(std::string_view text) const {
  return TextRenderer(triplex_).Advance(style_, text);
}

int Surface::TextHeight(std::string_view /*text*/) const {
  // Depends on the style alone, so an empty text has the same height as a long one.
  return TextRenderer(triplex_).Thickness(style_);
}

}  // namespace platform
