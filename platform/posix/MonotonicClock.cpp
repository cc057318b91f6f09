#include "platform/posix/MonotonicClock.h"

#include <sys/prctl.h>
#include <time.h>

namespace platform::posix {

using host::NanosecondsPerSecond;

host::Nanoseconds MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<host::Nanoseconds>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(host::Nanoseconds deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / NanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(deadline % NanosecondsPerSecond);
  // An interruption (EINTR) just returns: the caller looks at the clock and its flags again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

void TightenTimerSlack() {
  // The default slack of 50 us would be added to nearly every one of the game's pauses.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace platform::posix
