// What the console services do of their own (platform/Crt.h), on the virtual console as
// their clock and program end: random numbers seeded from the time of day, the decimal text
// of a number, and the program's end with its code.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "InstalledConsole.h"
#include "platform/Crt.h"
#include "platform/Platform.h"

namespace {

using installed_console::ClockAt;
using platform::VirtualTimeline;

using CrtTest = installed_console::InstalledConsole;

std::vector<int> Draws(int count, std::uint16_t range) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i)
    values.push_back(platform::Random(range));
  return values;
}

class CrtRandom : public CrtTest {
 protected:
  // Twenty star positions, seeded at virtual time `at` on a clock that starts at `clock`.
  std::vector<int> SeededDraws(std::uint32_t clock, std::uint16_t at) {
    VirtualTimeline timeline;
    timeline.clockAtStart = clock;
    Start(timeline);
    platform::Delay(at);
    platform::Randomize();
    return Draws(20, 640);
  }
};

TEST_F(CrtRandom, SameClockSameNumbers) {
  EXPECT_EQ(SeededDraws(ClockAt(10, 0, 0), 0), SeededDraws(ClockAt(10, 0, 0), 0));
  EXPECT_EQ(SeededDraws(ClockAt(10, 0, 0), 2400), SeededDraws(ClockAt(10, 0, 2), 400));
}

TEST_F(CrtRandom, DifferentClockDifferentNumbers) {
  const std::vector<int> first = SeededDraws(ClockAt(10, 0, 0), 0);
  EXPECT_NE(first, SeededDraws(ClockAt(10, 0, 1), 0));
  EXPECT_NE(first, SeededDraws(ClockAt(10, 0, 0), 5));  // the clock has moved on by the second serve
}

TEST_F(CrtRandom, RandomizeAgainAtTheSameTimeRepeats) {
  Start(VirtualTimeline{});
  platform::Randomize();
  const std::vector<int> first = Draws(10, 500);
  platform::Randomize();
  EXPECT_EQ(Draws(10, 500), first);
}

TEST_F(CrtRandom, ValuesStayInRangeAndReachEveryValue) {
  Start(VirtualTimeline{});
  platform::Randomize();
  for (const std::uint16_t range : {2, 9, 14, 500, 640}) {
    std::vector<int> seen(range, 0);
    for (const int value : Draws(20000, range)) {
      ASSERT_GE(value, 0);
      ASSERT_LT(value, range);
      ++seen[static_cast<std::size_t>(value)];
    }
    if (range <= 14) {
      for (int value = 0; value < range; ++value) {
        // Uniform: each value near 20000 / range; a fifth either way is far beyond chance.
        EXPECT_NEAR(seen[static_cast<std::size_t>(value)], 20000.0 / range, 4000.0 / range)
            << "range " << range << ", value " << value;
      }
    }
  }
  EXPECT_EQ(platform::Random(0), 0);
}

TEST(CrtDecimalText, DigitsWithoutBlanks) {
  EXPECT_EQ(platform::DecimalText(3), "3");
  EXPECT_EQ(platform::DecimalText(0), "0");
  EXPECT_EQ(platform::DecimalText(5), "5");
  EXPECT_EQ(platform::DecimalText(32767), "32767");
  EXPECT_EQ(platform::DecimalText(-12), "-12");
}

TEST_F(CrtTest, EndProgramEndsWithItsCode) {
  Start(VirtualTimeline{});
  for (const int code : {0, 1, 255})
    EXPECT_EQ(ExitCodeOf([code] { platform::EndProgram(code); }), code);
  EXPECT_EQ(console->Output(), "");
}

}  // namespace
