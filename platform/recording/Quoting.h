#pragma once
// Outside text as the programs' messages show it (a script's words, a file name, a
// command-line argument): every byte that is not printable ASCII written as \xNN (and \ as
// \\), so that a NUL or a terminal control byte can neither hide nor act; and cut after a
// number of bytes, with the full length, so that a huge word gives a short line.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::recording {

inline constexpr std::size_t MostQuotedBytes = 40;  // a word of a script, an argument
inline constexpr std::size_t MostPathBytes = 256;   // a file name joined to its directory

// The word in single quotes (a quote inside as \'), cut after MostQuotedBytes:
// 'Space\x00', or 'AAAA...AAAA'... (10485760 bytes).
std::string QuotedForMessage(std::string_view word);

// The text as it stands, escaped, cut after mostBytes.
std::string EscapedForMessage(std::string_view text, std::size_t mostBytes = MostPathBytes);

}  // namespace platform::recording
