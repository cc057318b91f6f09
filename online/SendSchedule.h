#pragma once
// When this side's next completion is due. The other side may run its game up to what this
// side last said is complete; a new completion must reach it before it gets there. Its game
// time is known from its own last completion (claimed D ahead of its game time when it sent
// it, half a round trip before it arrived here) and runs on in real time since; this
// side's message takes half a round trip to it. So a steady line needs a completion about
// every D - RTT/2, less a margin for the turns of the two machines, whichever of the two
// games is ahead. Waiting, paused or catching up, the other game is behind that estimate,
// and the completion comes earlier than needed, never later.
#include <cstdint>
#include <optional>

#include "platform/host/Nanoseconds.h"

namespace online {

class SendSchedule {
 public:
  using Nanoseconds = platform::host::Nanoseconds;
  // The least time between two messages of keys: the relay limits the rate, and a message
  // for every frame would be mostly headers.
  // (The least D of a line leaves 10 ms: half its round trip and 20 ms, less the margin.)
  static constexpr Nanoseconds LeastInterval = 10 * platform::host::NanosecondsPerMillisecond;
  // For the turns of both machines: the send comes a little after it is due, the other side
  // takes it in a little after it came.
  static constexpr Nanoseconds Margin = 10 * platform::host::NanosecondsPerMillisecond;

  // delay: D, ms; roundTrip: the longest measured before the start (none: every
  // LeastInterval). A round trip beyond 2 D counts as 2 D (a completion is then needed
  // every LeastInterval anyway).
  SendSchedule(std::uint16_t delay, std::optional<Nanoseconds> roundTrip);

  // The other side's completion `complete` arrived at `now`.
  void OtherComplete(std::uint32_t complete, Nanoseconds now);
  // When a completion beyond `sentComplete`, the one last sent at `sentAt`, is due.
  Nanoseconds CompletionDue(std::uint32_t sentComplete, Nanoseconds sentAt) const;

 private:
  std::int64_t delay_;
  std::optional<Nanoseconds> roundTrip_;
  std::optional<std::uint32_t> otherComplete_;
  Nanoseconds otherArrived_ = 0;
};

}  // namespace online
