#pragma once
// The hosts' time: nanoseconds on a steady clock whose zero each host chooses.
#include <cstdint>

namespace platform::host {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds NanosecondsPerMillisecond = 1'000'000;
inline constexpr Nanoseconds NanosecondsPerSecond = 1'000'000'000;

}  // namespace platform::host
