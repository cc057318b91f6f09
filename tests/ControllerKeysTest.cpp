// A game controller as the game's keys: which keys each side's inputs give, and held
// directions repeating like held keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KeystrokeText.h"
#include "platform/host/ControllerKeys.h"

namespace {

using keystroke_text::Bytes;
using platform::Keystroke;
using platform::host::ControllerButton;
using platform::host::ControllerKeys;
using platform::host::ControllerSide;
using platform::host::Nanoseconds;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

// Takes the due repeats one at a time until none is left and gives them as one text, empty when
// nothing was due. Taking a repeat uses it up, so a second call on the same controller shows just
// those that fell due since the first.
std::string RepeatsUntil(ControllerKeys& controller, Nanoseconds now) {
  std::vector<Keystroke> keys;
  while (const auto key = controller.TakeDueRepeat(now))
    keys.push_back(*key);
  return Bytes(keys);
}

struct ButtonCase {
  // Also the suffix of the generated test's name, so it must be unique in the suite and hold just
  // letters, digits and underscores.
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
  // struct's raw bytes.
  friend void PrintTo(const ButtonCase& test, std::ostream* out) { *out << test.name; }
  ControllerSide side;
  ControllerButton button;
  // The expected text from Bytes: a space parts the bytes of one key, as in "0 72", and a comma
  // parts keys.
  const char* bytes;
};

class ControllerButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(ControllerButtons, GiveTheSidesKeys) {
  const ButtonCase& c = GetParam();
  ControllerKeys controller(c.side);
  // The key comes from Press itself, at once; no repeat has to fall due first.
  EXPECT_EQ(Bytes(controller.Press(c.button, 0)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ControllerButtons,
    testing::Values(ButtonCase{"RightUp", ControllerSide::Right, ControllerButton::Up, "0 72"},
                    ButtonCase{"RightDown", ControllerSide::Right, ControllerButton::Down, "0 80"},
                    ButtonCase{"LeftUp", ControllerSide::Left, ControllerButton::Up, "119"},
                    ButtonCase{"LeftDown", ControllerSide::Left, ControllerButton::Down, "115"},
                    ButtonCase{"RightA", ControllerSide::Right, ControllerButton::A, "13"},
                    ButtonCase{"RightStart", ControllerSide::Right, ControllerButton::Start, "13"},
                    ButtonCase{"RightB", ControllerSide::Right, ControllerButton::B, "27"},
                    ButtonCase{"RightBack", ControllerSide::Right, ControllerButton::Back, "27"},
                    ButtonCase{"LeftA", ControllerSide::Left, ControllerButton::A, "13"},
                    ButtonCase{"LeftStart", ControllerSide::Left, ControllerButton::Start, "13"},
                    ButtonCase{"LeftB", ControllerSide::Left, ControllerButton::B, "27"},
                    ButtonCase{"LeftBack", ControllerSide::Left, ControllerButton::Back, "27"}),
    [](const testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

TEST(ControllerKeys, AHeldDirectionRepeatsAtThePcsRate) {
  ControllerKeys controller(ControllerSide::Left);
  controller.Press(ControllerButton::Down, 0);
  // One millisecond short of the half-second delay nothing is due; at exactly 500 ms the first
  // repeat is.
  EXPECT_EQ(RepeatsUntil(controller, 499 * Ms), "");
  EXPECT_EQ(RepeatsUntil(controller, 500 * Ms), "115");
  // 10.9 a second: ten more by 500 ms + 10 / 10.9 s.
  EXPECT_EQ(RepeatsUntil(controller, 1418 * Ms), "115, 115, 115, 115, 115, 115, 115, 115, 115, 115");
  controller.Release(ControllerButton::Down);
  // Had the direction stayed held, dozens more repeats would be due by 5 s.
  EXPECT_EQ(RepeatsUntil(controller, 5000 * Ms), "");
}

TEST(ControllerKeys, TheDirectionPressedLastRepeats) {
  ControllerKeys controller(ControllerSide::Right);
  controller.Press(ControllerButton::Up, 0);
  // Down takes over and starts its own half-second delay, so its first repeat falls at 600 ms.
  // Up's would have fallen at 500 ms and shown as "0 72".
  controller.Press(ControllerButton::Down, 100 * Ms);
  EXPECT_EQ(RepeatsUntil(controller, 600 * Ms), "0 80");
  // Letting go of the direction that no longer repeats must not stop the other: the next repeat
  // comes 1 / 10.9 s, about 91.7 ms, after 600 ms.
  controller.Release(ControllerButton::Up);
  EXPECT_EQ(RepeatsUntil(controller, 692 * Ms), "0 80");
  controller.Release(ControllerButton::Down);
  EXPECT_FALSE(controller.NextRepeat());
}

TEST(ControllerKeys, ButtonsTypeOnceAndLeaveTheDirectionRepeating) {
  ControllerKeys controller(ControllerSide::Right);
  controller.Press(ControllerButton::Down, 0);
  EXPECT_EQ(Bytes(controller.Press(ControllerButton::A, 200 * Ms)), "13");
  // Still timed from the press at 0: button A at 200 ms neither restarts the delay nor adds a "13"
  // of its own.
  EXPECT_EQ(RepeatsUntil(controller, 500 * Ms), "0 80");
  controller.Release(ControllerButton::A);
  EXPECT_EQ(RepeatsUntil(controller, 592 * Ms), "0 80");
}

TEST(ControllerKeys, AButtonAloneNeverRepeats) {
  ControllerKeys controller(ControllerSide::Left);
  controller.Press(ControllerButton::Start, 0);
  // With no direction held there is no next repeat to wait for.
  EXPECT_FALSE(controller.NextRepeat());
  EXPECT_EQ(RepeatsUntil(controller, 3000 * Ms), "");
}

TEST(ControllerKeys, PullingTheControllerOutEndsTheRepeat) {
  ControllerKeys controller(ControllerSide::Right);
  controller.Press(ControllerButton::Up, 0);
  // Stands in for the Release that never comes; without it Up would begin repeating at 500 ms.
  controller.ReleaseAll();
  EXPECT_EQ(RepeatsUntil(controller, 3000 * Ms), "");
}

}  // namespace
