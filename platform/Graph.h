#pragma once
// The graphics operations as the game calls them, with the graphics library's names. They
// act on the surface that the host installed (Platform.h). Until InitGraph has entered the
// graphics mode, any of them writes the library's error and ends the program with code 1.
// Colours are indices of the default palette, named in Palette.h; fills, fonts and text
// directions are named in GraphStyles.h.
#include <cstdint>
#include <string_view>

#include "GraphStyles.h"
#include "Palette.h"

namespace platform {

inline constexpr std::int16_t VgaDriver = 9;
inline constexpr std::int16_t VgaHighMode = 2;  // 640 x 480, 16 colours

void DetectGraph(std::int16_t& driver, std::int16_t& mode);
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
void ClearDevice();
void SetColor(std::uint16_t colour);
void SetFillStyle(std::uint16_t pattern, std::uint16_t colour);
void SetBkColor(std::uint16_t colour);
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void Circle(std::int16_t x, std::int16_t y, std::uint16_t radius);
void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
void SetTextStyle(std::uint16_t font, std::uint16_t direction, std::uint16_t size);
void OutTextXY(std::int16_t x, std::int16_t y, std::string_view text);

}  // namespace platform
