// The PC's key repeat on a clock moved by hand: the first repeat half a second after the
// press, then 10.9 a second, without drift; and a held key on the shared keyboard giving the
// same keystrokes at the same times whatever repeats the desktop sends along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KeystrokeText.h"
#include "platform/host/KeyRepeat.h"
#include "platform/host/PcKeyboard.h"

namespace {

using platform::host::KeyModifiers;
using platform::host::KeyRepeat;
using platform::host::Nanoseconds;
using platform::host::PcKey;
using platform::host::PcKeyboard;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

// When the PC's keyboard sends repeat n (from 0) of a key pressed at 0, in milliseconds.
double PcRepeatMs(int n) {
  return 500.0 + n * 1000.0 / 10.9;
}

// Takes every repeat due by `now`, and returns how many there were (stopping at far more
// than any test waits for, so that a rule gone wrong fails instead of looping).
int TakeAll(KeyRepeat& repeat, Nanoseconds now) {
  int taken = 0;
  while (taken < 100'000 && repeat.TakeDue(now))
    ++taken;
  return taken;
}

TEST(KeyRepeat, FirstRepeatHalfASecondAfterThePress) {
  KeyRepeat repeat;
  EXPECT_FALSE(repeat.NextDue());
  repeat.Start(1000 * Ms);
  EXPECT_EQ(repeat.NextDue(), 1500 * Ms);
  EXPECT_EQ(TakeAll(repeat, 1499 * Ms), 0);
  EXPECT_EQ(TakeAll(repeat, 1500 * Ms), 1);
}

TEST(KeyRepeat, RepeatsComeAtTenPointNineASecondWithoutDrift) {
  KeyRepeat repeat;
  repeat.Start(0);
  std::vector<Nanoseconds> times;
  // A host that looks whenever the rule says the next repeat is due.
  while (times.size() < 1091) {
    const Nanoseconds due = *repeat.NextDue();
    ASSERT_TRUE(repeat.TakeDue(due));
    times.push_back(due);
  }
  for (int n : {0, 1, 2, 10, 108, 109, 545, 1090}) {
    EXPECT_NEAR(static_cast<double>(times[static_cast<std::size_t>(n)]) / Ms, PcRepeatMs(n), 1e-6) << n;
  }
  // 109 repeats in every 10 seconds, exactly: the 1091st is 100 s after the first.
  EXPECT_EQ(times[1090] - times[0], 100'000 * Ms);
}

TEST(KeyRepeat, AHostThatLooksLateGetsEveryRepeatThatCameMeanwhile) {
  KeyRepeat repeat;
  repeat.Start(0);
  // Looking every 250 ms: between 500 and 2000 ms the PC sends 1 + 16 repeats.
  int taken = 0;
  for (Nanoseconds now = 0; now <= 2000 * Ms; now += 250 * Ms)
    taken += TakeAll(repeat, now);
  EXPECT_EQ(taken, 17);
  EXPECT_NEAR(static_cast<double>(*repeat.NextDue()) / Ms, PcRepeatMs(17), 1e-6);
}

TEST(KeyRepeat, AHostThatWasAwayLongGetsOneRepeatAndKeepsTheRhythm) {
  KeyRepeat repeat;
  repeat.Start(0);
  ASSERT_EQ(TakeAll(repeat, 600 * Ms), 2);
  // Five seconds without a look (the process was stopped): one repeat, not fifty.
  EXPECT_EQ(TakeAll(repeat, 5600 * Ms), 1);
  const double next = static_cast<double>(*repeat.NextDue()) / Ms;
  EXPECT_GT(next, 5600.0);
  EXPECT_LE(next, 5600.0 + 1000.0 / 10.9);
  // Still on the schedule counted from the press.
  const double n = (next - 500.0) * 10.9 / 1000.0;
  EXPECT_NEAR(n, std::round(n), 1e-6);
}

TEST(KeyRepeat, StopEndsTheRepeatsAndStartCountsAfresh) {
  KeyRepeat repeat;
  repeat.Start(0);
  ASSERT_EQ(TakeAll(repeat, 700 * Ms), 3);
  repeat.Stop();
  EXPECT_FALSE(repeat.Running());
  EXPECT_FALSE(repeat.NextDue());
  EXPECT_EQ(TakeAll(repeat, 5000 * Ms), 0);
  repeat.Start(5000 * Ms);
  EXPECT_EQ(repeat.NextDue(), 5500 * Ms);
}

// The clock jumping forward while a key is held, by any amount a host's clock can show
// (years of a suspended machine, a clock that starts near either end of its range).
struct ClockJump {
  const char* name;
  friend void PrintTo(const ClockJump& test, std::ostream* out) { *out << test.name; }
  Nanoseconds pressed;
  Nanoseconds now;
};

constexpr Nanoseconds Earliest = std::numeric_limits<Nanoseconds>::min();
constexpr Nanoseconds Latest = std::numeric_limits<Nanoseconds>::max();
constexpr Nanoseconds Year = 365LL * 24 * 3600 * 1000 * Ms;

const ClockJump ClockJumps[] = {
    {"TwoSeconds", 0, 2000 * Ms},
    {"AYear", 0, Year},
    {"TwoYearsAndEightMonths", 0, Year * 8 / 3},
    {"ThreeYears", 0, 3 * Year},
    {"ToTheClocksEnd", 0, Latest},
    {"FromTheClocksStart", Earliest, 5000 * Ms},
    {"AcrossTheWholeClock", Earliest, Latest},
    {"FromJustBeforeZero", -1, Latest},
    {"ThreeYearsToTheClocksEnd", Latest - 3 * Year, Latest},
    {"FirstRepeatAtTheClocksEnd", Latest - 2000 * Ms, Latest},
    {"NoRepeatBeforeTheClocksEnd", Latest - 400 * Ms, Latest},
    {"PressedAtTheClocksEnd", Latest, Latest},
};

// The next repeat after `now` on the schedule counted from `pressed`, worked out in 128
// bits; nothing when it would fall past the clock's end.
std::optional<Nanoseconds> WideNextRepeat(Nanoseconds pressed, Nanoseconds now) {
  __extension__ typedef __int128 Wide;
  const Wide first = Wide{pressed} + KeyRepeat::FirstRepeatAfter;
  const Wide tenSeconds = 10'000 * Ms;
  // Repeat m comes m × 10 s / 109 (rounded down) after the first: the first one later than
  // now is the least m with m × 10 s ≥ (now - first + 1) × 109.
  const Wide next =
      now < first ? 0
                  : ((Wide{now} - first + 1) * KeyRepeat::RepeatsPerTenSeconds + tenSeconds - 1) / tenSeconds;
  const Wide due = first + next * tenSeconds / KeyRepeat::RepeatsPerTenSeconds;
  if (due > Latest) return std::nullopt;
  return static_cast<Nanoseconds>(due);
}

class KeyRepeatClockJump : public testing::TestWithParam<ClockJump> {};

TEST_P(KeyRepeatClockJump, GivesOneRepeatAndKeepsTheScheduleFromThePress) {
  const ClockJump& jump = GetParam();
  KeyRepeat repeat;
  repeat.Start(jump.pressed);
  const bool firstIsDue = jump.now - KeyRepeat::FirstRepeatAfter >= jump.pressed;
  EXPECT_EQ(TakeAll(repeat, jump.now), firstIsDue ? 1 : 0);
  const auto next = repeat.NextDue();
  EXPECT_EQ(next, WideNextRepeat(jump.pressed, jump.now));
  if (!next) return;
  EXPECT_GT(*next, jump.now);
  EXPECT_EQ(TakeAll(repeat, *next), 1);
  EXPECT_EQ(repeat.NextDue(), WideNextRepeat(jump.pressed, *next));
  EXPECT_EQ(TakeAll(repeat, Latest), WideNextRepeat(jump.pressed, *next) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(KeyRepeat, KeyRepeatClockJump, testing::ValuesIn(ClockJumps),
                         [](const testing::TestParamInfo<ClockJump>& param) {
                           return std::string(param.param.name);
                         });

// The desktop's own repeat of a held key: the first after `delay`, then `rate` a second.
struct DesktopRepeat {
  const char* name;
  friend void PrintTo(const DesktopRepeat& test, std::ostream* out) { *out << test.name; }
  double delayMs;  // 0: the desktop sends no repeats
  double rate;
};

// Holds Down from 0 to holdMs on the shared keyboard while the desktop sends its repeats,
// with a host that wakes for each desktop event, for each repeat the keyboard asks for, and
// every `lookEveryMs` besides; gives the time (ms) of each keystroke the game gets.
std::vector<double> HoldDown(const DesktopRepeat& desktop, double holdMs, double lookEveryMs = 0) {
  PcKeyboard keyboard;
  std::vector<double> events;  // desktop key-downs after the press
  if (desktop.delayMs > 0) {
    for (double t = desktop.delayMs; t < holdMs; t += 1000.0 / desktop.rate)
      events.push_back(t);
  }
  std::vector<double> keystrokes;
  auto take = [&](Nanoseconds now) {
    while (const auto key = keyboard.TakeDueRepeat(now)) {
      EXPECT_EQ(keystroke_text::Bytes(*key), "0 80");
      keystrokes.push_back(static_cast<double>(now) / Ms);
    }
  };
  const auto down = keyboard.Press(PcKey::Down, KeyModifiers{}, std::nullopt, 0);
  EXPECT_EQ(keystroke_text::Bytes(down.key), "0 80");
  keystrokes.push_back(0);

  const auto release = static_cast<Nanoseconds>(holdMs * Ms);
  Nanoseconds now = 0;
  std::size_t nextEvent = 0;
  Nanoseconds nextLook = lookEveryMs > 0 ? static_cast<Nanoseconds>(lookEveryMs * Ms) : release;
  while (now < release) {
    Nanoseconds wake = release;
    if (nextEvent < events.size()) wake = std::min(wake, static_cast<Nanoseconds>(events[nextEvent] * Ms));
    if (lookEveryMs > 0) {
      wake = std::min(wake, nextLook);
    } else if (const auto due = keyboard.NextRepeat()) {
      wake = std::min(wake, *due);
    }
    now = std::max(now, wake);
    take(now);
    while (nextEvent < events.size() && static_cast<Nanoseconds>(events[nextEvent] * Ms) <= now) {
      ++nextEvent;
      EXPECT_FALSE(keyboard.Press(PcKey::Down, KeyModifiers{}, std::nullopt, now, true).key);
    }
    if (now >= nextLook) nextLook += static_cast<Nanoseconds>(lookEveryMs * Ms);
  }
  take(release);
  keyboard.Release(PcKey::Down);
  take(release + 10'000 * Ms);
  return keystrokes;
}

// The keystrokes of a key held for `holdMs` on the PC: the press, then each repeat sent
// before the release.
std::vector<double> PcKeystrokes(double holdMs) {
  std::vector<double> times{0};
  for (int n = 0; PcRepeatMs(n) <= holdMs; ++n)
    times.push_back(PcRepeatMs(n));
  return times;
}

class HeldKey : public testing::TestWithParam<DesktopRepeat> {};

TEST_P(HeldKey, TypesAtThePcsRateWhateverTheDesktopRepeats) {
  const std::vector<double> expected = PcKeystrokes(2000);
  ASSERT_EQ(expected.size(), 18u);  // the press, the first repeat, and 16 more in 1.5 s
  const std::vector<double> seen = HoldDown(GetParam(), 2000);
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;
}

TEST_P(HeldKey, AHostLookingEvery40MsGetsTheSameKeystrokes) {
  const std::vector<double> seen = HoldDown(GetParam(), 2000, 40);
  const std::vector<double> expected = PcKeystrokes(2000);
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], expected[i] - 1e-6) << i;
    EXPECT_LT(seen[i], expected[i] + 40) << i;
  }
}

TEST_P(HeldKey, AShortTapTypesOnce) {
  EXPECT_EQ(HoldDown(GetParam(), 120).size(), 1u);
  EXPECT_EQ(HoldDown(GetParam(), 499).size(), 1u);
}

// No repeats (a host or desktop that has them off), a bare X server's, common desktops'
// (GNOME, KDE, Windows' default), and fast ones.
INSTANTIATE_TEST_SUITE_P(Desktops, HeldKey,
                         testing::Values(DesktopRepeat{"None", 0, 0}, DesktopRepeat{"BareX", 660, 25},
                                         DesktopRepeat{"Gnome", 500, 30}, DesktopRepeat{"Kde", 600, 25},
                                         DesktopRepeat{"Windows", 500, 31}, DesktopRepeat{"Fast", 200, 50},
                                         DesktopRepeat{"VeryFast", 150, 100}, DesktopRepeat{"Slow", 1000, 5}),
                         [](const testing::TestParamInfo<DesktopRepeat>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
