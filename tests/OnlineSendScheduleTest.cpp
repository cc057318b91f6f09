// When a side's completion is due: two sides on a steady line, each game running in real
// time (one of them behind the other, or not), each sending its completion only when its
// SendSchedule says so. Neither ever has to wait for the other's completion, and the
// completions come about every D less half a round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "online/SendSchedule.h"

namespace {

using online::SendSchedule;
using platform::host::Nanoseconds;
constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

struct Line {
  const char* name;
  std::uint16_t delay;
  std::int64_t roundTrip;  // ms
  std::int64_t behind;     // ms the second side's game is behind the first's
  std::int64_t measured;   // ms, the round trip the sides measured
};

struct SideState {
  explicit SideState(SendSchedule on) : schedule(on) {}
  SendSchedule schedule;
  std::int64_t behind = 0;
  std::uint32_t sent = 0;         // the completion last sent
  Nanoseconds sentAt = 0;
  std::uint32_t known = 0;        // the other side's completion, as arrived
  std::deque<std::pair<Nanoseconds, std::uint32_t>> coming;  // to the other side: arrival, completion
  int messages = 0;
};

TEST(OnlineSendSchedule, OnASteadyLineNeitherSideWaitsForTheOthersCompletion) {
  const std::vector<Line> lines = {
      {"no round trip", 40, 0, 0, 1},          {"50 ms", 80, 50, 0, 50},
      {"150 ms", 180, 150, 0, 150},            {"50 ms, the second side 25 ms behind", 80, 50, 25, 50},
      {"50 ms, the second side 25 ms ahead", 80, 50, -25, 50},
      {"150 ms measured as 200", 180, 150, 0, 200},
      {"the least D of a line (half its round trip and 20 ms)", 40, 40, 0, 40},
  };
  for (const Line& line : lines) {
    SideState sides[2] = {SideState(SendSchedule(line.delay, line.measured * Ms)),
                          SideState(SendSchedule(line.delay, line.measured * Ms))};
    sides[1].behind = line.behind;
    const Nanoseconds oneWay = line.roundTrip * Ms / 2;
    std::int64_t worst = 1'000'000;  // the least a side's game had before the other's completion ran out
    const std::int64_t start = 1000;  // both games at least this far along, ms of real time
    for (std::int64_t ms = 0; ms < 20'000; ++ms) {
      const Nanoseconds now = ms * Ms;
      for (int i = 0; i < 2; ++i) {
        SideState& side = sides[i];
        SideState& other = sides[1 - i];
        while (!other.coming.empty() && other.coming.front().first <= now) {
          side.known = other.coming.front().second;
          side.schedule.OtherComplete(side.known, now);
          other.coming.pop_front();
        }
        const auto clock = static_cast<std::uint32_t>(std::max<std::int64_t>(0, ms + 2000 - side.behind));
        if (ms >= start) worst = std::min<std::int64_t>(worst, static_cast<std::int64_t>(side.known) - clock);
        const std::uint32_t claim = clock + line.delay;
        if (claim > side.sent && (side.messages == 0 || now >= side.schedule.CompletionDue(side.sent, side.sentAt))) {
          side.sent = claim;
          side.sentAt = now;
          side.coming.emplace_back(now + oneWay, claim);
          if (ms >= start) ++side.messages;
        }
      }
    }
    EXPECT_GE(worst, 0) << line.name << ": a game would have waited " << -worst << " ms";
    // About every D less half the round trip and the margin; a round trip measured longer
    // than it is, or a game ahead of the other, costs the difference.
    const double interval = line.delay + line.roundTrip / 2.0 - static_cast<double>(line.measured) -
                            static_cast<double>(std::abs(line.behind)) - 10.0;
    for (const SideState& side : sides) {
      const double perSecond = side.messages / 19.0;
      EXPECT_LE(perSecond, 1000.0 / std::max(10.0, interval - 5.0)) << line.name;
      EXPECT_GE(perSecond, 1000.0 / (line.delay + 50.0)) << line.name;
    }
  }
}

}  // namespace
