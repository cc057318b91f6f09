#pragma once
// The letters a host draws its own notices in (outside the game's picture): the PC's 8 x 8
// bitmap font, the one the game's screens use, read from UTF-8. The font is code page 850,
// which has ó and Ó but none of Polish's other letters: those are the base letter with its
// mark added (the acute of the font's own é, a dot, an ogonek, a stroke), so that a notice
// reads as it is written. A cell has two rows above the font's eight, where the marks of
// capitals go, and one below, for the ogonek's tail. Anything else outside ASCII is a '?',
// but for the ellipsis (three full stops) and the dashes ('-').
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::host {

inline constexpr int NoticeCellWidth = 8;
inline constexpr int NoticeCellRows = 11;
// The font's first row in a cell.
inline constexpr int NoticeFontTop = 2;

// One cell, a row at a time, the most significant bit leftmost.
using NoticeCell = std::array<std::uint8_t, NoticeCellRows>;

// The cells of a text, one for each character drawn (a malformed UTF-8 sequence is one '?').
std::vector<NoticeCell> NoticeCells(std::string_view utf8);

}  // namespace platform::host
