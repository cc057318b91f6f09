// The hosts' timing rules, on a clock the tests move by hand: pause deadlines that add
// up exactly and presents at most once per interval.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/DelaySchedule.h"
#include "platform/host/PresentSchedule.h"

namespace {

using platform::host::DelaySchedule;
using platform::host::Nanoseconds;
using platform::host::PresentSchedule;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;
constexpr Nanoseconds Us = Ms / 1000;

TEST(DelaySchedule, PausesAddUpDespiteLateWakeUps) {
  DelaySchedule delays;
  const Nanoseconds start = 1000 * Ms;
  Nanoseconds now = start;
  for (int i = 0; i < 3290; ++i) {
    const Nanoseconds deadline = delays.Deadline(now, 1);
    // Every wake-up comes 65 us late and the drawing after it takes 30 us more.
    now = std::max(now, deadline) + 65 * Us + 30 * Us;
  }
  // The whole run is the pauses plus only the last wake-up's lateness.
  EXPECT_EQ(now - start, 3290 * Ms + 95 * Us);
}

TEST(DelaySchedule, ALongLateWakeUpIsMadeUpByTheFollowingPauses) {
  DelaySchedule delays;
  const Nanoseconds first = delays.Deadline(0, 3);
  EXPECT_EQ(first, 3 * Ms);
  // The host was 5 ms late: the next two 3 ms pauses end at their planned times.
  EXPECT_EQ(delays.Deadline(8 * Ms, 3), 6 * Ms);
  EXPECT_EQ(delays.Deadline(8 * Ms, 3), 9 * Ms);
}

TEST(DelaySchedule, AKeyWaitStartsTheCountAfresh) {
  DelaySchedule delays;
  EXPECT_EQ(delays.Deadline(0, 50), 50 * Ms);
  delays.Restart();
  EXPECT_EQ(delays.Deadline(7000 * Ms, 50), 7050 * Ms);
  EXPECT_EQ(delays.Deadline(7051 * Ms, 50), 7100 * Ms);
}

TEST(DelaySchedule, FallingFarBehindIsNotMadeUp) {
  DelaySchedule delays;
  EXPECT_EQ(delays.Deadline(0, 3), 3 * Ms);
  const Nanoseconds late = 3 * Ms + DelaySchedule::CatchUpLimit + 1;
  EXPECT_EQ(delays.Deadline(late, 3), late + 3 * Ms);
}

TEST(DelaySchedule, LongestPauseIsHonoured) {
  DelaySchedule delays;
  EXPECT_EQ(delays.Deadline(0, 65535), 65535 * Ms);
}

TEST(PresentSchedule, PresentsAtMostOncePerInterval) {
  PresentSchedule presents;
  EXPECT_TRUE(presents.Due(0));
  presents.Presented(0, 2 * Ms);
  // 15 ms: no drawing waits longer than a 60 Hz refresh.
  EXPECT_FALSE(presents.Due(15 * Ms - 1));
  EXPECT_TRUE(presents.Due(15 * Ms));
}

TEST(PresentSchedule, ASlowPresentStillLeavesTimeToTheGame) {
  PresentSchedule presents;
  presents.Presented(0, 40 * Ms);
  EXPECT_FALSE(presents.Due(44 * Ms - 1));
  EXPECT_TRUE(presents.Due(44 * Ms));
}

}  // namespace
