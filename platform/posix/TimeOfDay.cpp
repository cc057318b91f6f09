/*
 * Splits the real-time clock's reading into local hours, minutes and seconds, then adds the
 * milliseconds of that same reading, so the two parts agree.
 */
#include "platform/posix/TimeOfDay.h"

#include <time.h>

#include "platform/host/Nanoseconds.h"

namespace platform::posix {

std::uint32_t LocalTimeOfDayMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds = static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  return seconds * 1000u + static_cast<std::uint32_t>(now.tv_nsec / host::NanosecondsPerMillisecond);
}

}  // namespace platform::posix
