#pragma once
// The page's `clock` parameter: a fixed time of day, HH:MM:SS or HH:MM:SS.cc (hundredths),
// that every Randomize then seeds from, so that a page shows the same pictures as the
// headless runner for the same keys. A player never gives it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::web {

// Far longer than any time of day: a value of this many bytes or more is refused unread.
inline constexpr std::size_t MostClockParameterBytes = 32;

// Milliseconds since midnight, or nothing for text that is not such a time of day, nor for
// anything after one (a NUL included).
std::optional<std::uint32_t> ParseClockParameter(std::string_view text);

}  // namespace platform::web
