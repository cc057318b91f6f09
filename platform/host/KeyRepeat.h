#pragma once
// When a held key repeats, as the PC's keyboard itself repeats it, the same on every
// machine whatever the desktop's own repeat is: the first repeat 500 ms after the press,
// then 10.9 a second. Each repeat is counted from the press, so no rounding adds up.
// A host that could not run for a while (stopped, suspended) does not get the repeats it
// missed beyond a short stretch: they would only flood the key buffer.
// A host's clock may jump by any amount, so the time since the press is counted without a
// sign, in a form that cannot overflow; a repeat that would come after the clock's last
// nanosecond never comes.
#include <cstdint>
#include <limits>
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

  // When the next repeat is due, while the key is held and the clock can reach it.
  std::optional<Nanoseconds> NextDue() const {
    if (!pressed_) return std::nullopt;
    return Due(taken_);
  }

  // True, and counts the repeat as given, when one is due at `now`. Called again, it gives
  // the next one if that is due too.
  bool TakeDue(Nanoseconds now) {
    const auto due = NextDue();
    if (!due || *due > now) return false;
    if (Between(*due, now) > static_cast<std::uint64_t>(CatchUpLimit)) {
      // Skip to the last repeat that is due: the missed ones are dropped.
      taken_ = RepeatsWithin(Between(*pressed_, now) - FirstRepeatAfter);
    }
    ++taken_;
    return true;
  }

 private:
  static constexpr std::uint64_t TenSeconds = 10 * NanosecondsPerSecond;

  // How far `later` is from `earlier`, which is never after it: up to 2^64 - 1.
  static std::uint64_t Between(Nanoseconds earlier, Nanoseconds later) {
    return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier);
  }

  // The number of the last repeat due `time` after the first (the count of those after it):
  // time × 109 / 10 s, in parts small enough not to overflow.
  static std::int64_t RepeatsWithin(std::uint64_t time) {
    return static_cast<std::int64_t>(time / TenSeconds * RepeatsPerTenSeconds +
                                     time % TenSeconds * RepeatsPerTenSeconds / TenSeconds);
  }

  // Repeat n (from 0) comes n times 10/109 s after the first; none past the clock's end.
  std::optional<Nanoseconds> Due(std::int64_t n) const {
    const auto tens = static_cast<std::uint64_t>(n / RepeatsPerTenSeconds);
    const auto rest = static_cast<std::uint64_t>(n % RepeatsPerTenSeconds);
    const std::uint64_t room = Between(*pressed_, std::numeric_limits<Nanoseconds>::max());
    const std::uint64_t firstAfter = static_cast<std::uint64_t>(FirstRepeatAfter);
    if (room < firstAfter || (room - firstAfter) / TenSeconds < tens) return std::nullopt;
    const std::uint64_t whole = firstAfter + tens * TenSeconds;
    const std::uint64_t part = rest * TenSeconds / RepeatsPerTenSeconds;
    if (room - whole < part) return std::nullopt;
    return static_cast<Nanoseconds>(static_cast<std::uint64_t>(*pressed_) + whole + part);
  }

  std::optional<Nanoseconds> pressed_;
  std::int64_t taken_ = 0;  // repeats given since the press
};

}  // namespace platform::host
