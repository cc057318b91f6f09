#include "platform/Graph.h"

#include "platform/Platform.h"

namespace platform {
namespace {

// Every operation but DetectGraph and InitGraph needs the graphics mode; without it the
// program stops with the graphics library's own message.
Surface& InitializedSurface() {
  Platform& p = InstalledPlatform();
  if (!p.graphicsInitialized) {
    p.console->Write("BGI Error: Graphics not initialized (use InitGraph)\n");
    p.console->EndProgram(1);
  }
  return *p.surface;
}

}  // namespace

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  driver = VgaDriver;
  mode = VgaHighMode;
}

// The path names where the original library found its driver and font files; ours are
// compiled in, so it is not used.
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
  Platform& p = InstalledPlatform();
  if (!p.console->OpenDisplay()) return;
  driver = VgaDriver;
  mode = VgaHighMode;
  p.surface->Reset();
  p.graphicsInitialized = true;
}

void ClearDevice() {
  InitializedSurface().ClearDevice();
}
void SetColor(std::uint16_t colour) {
  InitializedSurface().SetColor(colour);
}
void SetFillStyle(std::uint16_t pattern, std::uint16_t colour) {
  InitializedSurface().SetFillStyle(pattern, colour);
}
void SetBkColor(std::uint16_t colour) {
  InitializedSurface().SetBkColor(colour);
}
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  InitializedSurface().Bar(x1, y1, x2, y2);
}
void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  InitializedSurface().Rectangle(x1, y1, x2, y2);
}
void Circle(std::int16_t x, std::int16_t y, std::uint16_t radius) {
  InitializedSurface().Circle(x, y, radius);
}
void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  InitializedSurface().PutPixel(x, y, colour);
}
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size) {
  InitializedSurface().SetTextStyle(font, direction, size);
}
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text) {
  InitializedSurface().OutTextXY(x, y, text);
}

}  // namespace platform
