#pragma once
// The host's steady clock in nanoseconds, and sleeping to an absolute point on it, so that
// a late wake-up never shifts the deadlines after it.
#include "platform/host/Nanoseconds.h"

namespace platform::posix {

host::Nanoseconds MonotonicNow();

// Sleeps until `deadline` or until a signal arrives, whichever comes first.
void SleepUntil(host::Nanoseconds deadline);

// Asks the kernel to wake this process as close to its deadlines as it can.
void TightenTimerSlack();

}  // namespace platform::posix
