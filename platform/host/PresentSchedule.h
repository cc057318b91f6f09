#pragma once
// How often the picture is handed to the display: at most once per interval (a little less
// than one refresh at 60 Hz), so that a game drawing in a tight loop with tiny pauses spends
// its time drawing and pausing rather than presenting, while no drawing waits longer than
// one interval to be seen.
#include <algorithm>

#include "platform/host/Nanoseconds.h"

namespace platform::host {

class PresentSchedule {
 public:
  static constexpr Nanoseconds Interval = 15 * NanosecondsPerMillisecond;
  // Whatever a present costs, this much time is left to the game before the next one.
  static constexpr Nanoseconds MinimumGap = 4 * NanosecondsPerMillisecond;

  bool Due(Nanoseconds now) const { return now >= next_; }
  Nanoseconds NextAllowed() const { return next_; }

  void Presented(Nanoseconds started, Nanoseconds finished) {
    next_ = std::max(started + Interval, finished + MinimumGap);
  }

 private:
  Nanoseconds next_ = 0;
};

}  // namespace platform::host
