#pragma once
// The fill patterns, fonts and text directions that the graphics calls take, with the
// graphics library's numbers.
#include <cstdint>

namespace platform {

inline constexpr std::uint16_t SolidFill = 1;
inline constexpr std::uint16_t DefaultFont = 0;  // the 8 x 8 bitmap font
inline constexpr std::uint16_t TriplexFont = 1;  // the stroked triplex font
inline constexpr std::uint16_t HorizontalDirection = 0;
inline constexpr std::uint16_t VerticalDirection = 1;

}  // namespace platform
