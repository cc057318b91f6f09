#pragma once
// When a held key repeats, as the PC's keyboard itself repeats it, the same on every
// machine whatever the desktop's own repeat is: the first repeat 500 ms after the press,
// then 10.9 a second. Each repeat is counted from the press, so no rounding adds up.
// A host that could not run for a while (stopped, suspended) does not get the repeats it
// missed beyond a short stretch: they would only flood the key buffer.
#include <cstdint>
#include <optional>

#include "platform/host/Nanoseconds.h"

namespace platform::host {

class KeyRepeat {
 public:
  static constexpr Nanoseconds FirstRepeatAfter = 500 * NanosecondsPerMillisecond;
  static constexpr std::int64_t RepeatsPerTenSeconds = 109;
  static constexpr Nanoseconds CatchUpLimit = 1000 * NanosecondsPerMillisecond;

  // The key went down at `pressed`: its repeats are counted from then.
  void Start(Nanoseconds pressed) {
    pressed_ = pressed;
    taken_ = 0;
  }
  void Stop() { pressed_.reset(); }
  bool Running() const { return pressed_.has_value(); }

  // When the next repeat is due, while the key is held.
  std::optional<Nanoseconds> NextDue() const {
    if (!pressed_) return std::nullopt;
    return Due(taken_);
  }

  // True, and counts the repeat as given, when one is due at `now`. Called again, it gives
  // the next one if that is due too.
  bool TakeDue(Nanoseconds now) {
    if (!pressed_ || Due(taken_) > now) return false;
    if (now - Due(taken_) > CatchUpLimit) {
      // Skip to the last repeat that is due: the missed ones are dropped.
      taken_ = (now - *pressed_ - FirstRepeatAfter) * RepeatsPerTenSeconds / (10 * NanosecondsPerSecond);
    }
    ++taken_;
    return true;
  }

 private:
  // Repeat n (from 0) comes n times 10/109 s after the first.
  Nanoseconds Due(std::int64_t n) const {
    const std::int64_t tens = n / RepeatsPerTenSeconds;
    const std::int64_t rest = n % RepeatsPerTenSeconds;
    return *pressed_ + FirstRepeatAfter + tens * 10 * NanosecondsPerSecond +
           rest * 10 * NanosecondsPerSecond / RepeatsPerTenSeconds;
  }

  std::optional<Nanoseconds> pressed_;
  std::int64_t taken_ = 0;  // repeats given since the press
};

}  // namespace platform::host
