#pragma once
// The host's steady clock in nanoseconds, and sleeping to an absolute point on it, so that
// a late wake-up never shifts the deadlines after it.
#include <cstdint>

namespace platform::live {

using Nanoseconds = std::int64_t;

inline constexpr Nanoseconds NanosecondsPerMillisecond = 1'000'000;

Nanoseconds MonotonicNow();

// Sleeps until `deadline` or until a signal arrives, whichever comes first.
void SleepUntil(Nanoseconds deadline);

// Asks the kernel to wake this process as close to its deadlines as it can.
void TightenTimerSlack();

}  // namespace platform::live
