#pragma once
// The 8 x 8 bitmap font of the PC code page, compiled in at build time: eight rows per
// character, most significant bit leftmost.
#include <array>
#include <cstdint>

namespace platform {

using BitmapGlyph = std::array<std::uint8_t, 8>;

const std::array<BitmapGlyph, 256>& BitmapFont8x8();

}  // namespace platform
