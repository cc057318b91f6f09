#pragma once
// The deadlines of the game's pauses. Each pause ends a fixed time after the previous one
// was due to end, not after it really ended, so the small lateness of every wake-up and the
// time spent drawing between pauses do not add up: a thousand pauses of 1 ms take 1 s.
// After the game has waited for a key, or has fallen far behind, the count starts afresh.
#include <cstdint>
#include <optional>

#include "platform/host/Nanoseconds.h"

namespace platform::host {

class DelaySchedule {
 public:
  // Lateness beyond this is not made up by shortening the following pauses.
  static constexpr Nanoseconds CatchUpLimit = 100 * NanosecondsPerMillisecond;

  // When a pause of `ms` milliseconds that starts at `now` is to end.
  Nanoseconds Deadline(Nanoseconds now, std::uint16_t ms) {
    if (!deadline_ || restart_ || now - *deadline_ > CatchUpLimit) deadline_ = now;
    restart_ = false;
    *deadline_ += static_cast<Nanoseconds>(ms) * NanosecondsPerMillisecond;
    return *deadline_;
  }

  // The game waited for a key: the time since then is not pausing time.
  void Restart() { restart_ = true; }

 private:
  std::optional<Nanoseconds> deadline_;
  bool restart_ = false;
};

}  // namespace platform::host
