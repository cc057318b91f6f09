#include "online/SendSchedule.h"

#include <algorithm>

#include "online/Protocol.h"

namespace online {
namespace {

constexpr platform::host::Nanoseconds Millisecond = platform::host::NanosecondsPerMillisecond;

}  // namespace

SendSchedule::SendSchedule(std::uint16_t delay, std::optional<Nanoseconds> roundTrip)
    : delay_(delay) {
  if (roundTrip) roundTrip_ = std::clamp<Nanoseconds>(*roundTrip, 0, 2 * delay_ * Millisecond);
}

void SendSchedule::OtherComplete(std::uint32_t complete, Nanoseconds now) {
  otherComplete_ = complete;
  otherArrived_ = now;
}

SendSchedule::Nanoseconds SendSchedule::CompletionDue(std::uint32_t sentComplete, Nanoseconds sentAt) const {
  const Nanoseconds soonest = sentAt + LeastInterval;
  if (!roundTrip_ || !otherComplete_) return soonest;
  // The other game has ended: it needs nothing more of this side.
  if (*otherComplete_ == Final) return sentAt + 1000 * Millisecond;
  // The other game reaches `sentComplete` at otherArrived_ + (sentComplete - (otherComplete_
  // - D + RTT/2)); the message must leave half a round trip and the margin before that.
  const Nanoseconds ahead =
      (static_cast<std::int64_t>(sentComplete) - static_cast<std::int64_t>(*otherComplete_) + delay_) *
      Millisecond;
  return std::max(soonest, otherArrived_ + ahead - *roundTrip_ - Margin);
}

}  // namespace online
