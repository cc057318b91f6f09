// Game controllers as the game's keys, the same on every host: each scenario is played
// through the live host's adapter (SDL's virtual joysticks) and the web host's (states as
// the Gamepad API gives them) alike. Which side each controller plays, what its d-pad,
// stick and buttons type, held directions repeating at the PC's rate, the d-pad and the
// stick as one direction, controllers plugged in and pulled out, and the focus lost.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ControllerAdapters.h"
#include "RecordingConsole.h"
#include "platform/host/ControllerSides.h"
#include "platform/host/HostKeys.h"

namespace {

using controller_adapters::AdapterKind;
using controller_adapters::Pad;
using platform::host::Nanoseconds;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

class ControllerRig {
 public:
  explicit ControllerRig(AdapterKind kind) : adapter(controller_adapters::Make(kind, keys)) {}

  // Presses and lets go of a button at `now`: what it typed.
  std::string Tap(int pad, Pad button, Nanoseconds now = 0) {
    adapter->Button(pad, button, true, now);
    adapter->Button(pad, button, false, now);
    return console.Read();
  }
  // What was typed by `now`, the repeats due by then among it.
  std::string ReadAt(Nanoseconds now) {
    keys.TypeDueRepeats(now);
    return console.Read();
  }

  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  std::unique_ptr<controller_adapters::Adapter> adapter;
};

class Controllers : public testing::TestWithParam<AdapterKind> {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.adapter->Started()) << SDL_GetError(); }

  ControllerRig rig{GetParam()};
  controller_adapters::Adapter& pads = *rig.adapter;
};

// What each button types for the side its controller plays: the first controller plays
// the right side (the arrows, which drive the menus too), the second the left (w and s).
struct ButtonKeys {
  Pad button;
  const char* right;
  const char* left;
};

const ButtonKeys ButtonTable[] = {
    {Pad::Up, "0 72", "119"},
    {Pad::Down, "0 80", "115"},
    {Pad::A, "13", "13"},
    {Pad::Start, "13", "13"},
    {Pad::B, "27", "27"},
    {Pad::Back, "27", "27"},
    // Other buttons are no keys of the game.
    {Pad::X, "", ""},
    {Pad::Left, "", ""},
    {Pad::Guide, "", ""},
};

TEST_P(Controllers, TheFirstPlaysTheRightSideAndTheSecondTheLeft) {
  const int first = pads.PlugIn(0);
  const int second = pads.PlugIn(0);
  EXPECT_EQ(pads.SlotOf(first), 0);
  EXPECT_EQ(pads.SlotOf(second), 1);
  for (const ButtonKeys& keys : ButtonTable) {
    EXPECT_EQ(rig.Tap(first, keys.button), keys.right) << static_cast<int>(keys.button);
    EXPECT_EQ(rig.Tap(second, keys.button), keys.left) << static_cast<int>(keys.button);
  }
}

TEST_P(Controllers, AHeldDirectionRepeatsAtThePcsRate) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Down, true, 0);
  EXPECT_EQ(rig.ReadAt(499 * Ms), "0 80");
  EXPECT_EQ(rig.ReadAt(500 * Ms), "0 80");
  // 10.9 a second: ten more by 500 ms + 10 / 10.9 s.
  EXPECT_EQ(rig.ReadAt(1418 * Ms), "0 80 0 80 0 80 0 80 0 80 0 80 0 80 0 80 0 80 0 80");
  pads.Button(first, Pad::Down, false, 1418 * Ms);
  EXPECT_EQ(rig.ReadAt(5000 * Ms), "");
}

TEST_P(Controllers, TheDirectionPressedLastRepeats) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Up, true, 0);
  pads.Button(first, Pad::Down, true, 100 * Ms);
  EXPECT_EQ(rig.ReadAt(600 * Ms), "0 72 0 80 0 80");
  pads.Button(first, Pad::Up, false, 600 * Ms);
  EXPECT_EQ(rig.ReadAt(692 * Ms), "0 80");
  pads.Button(first, Pad::Down, false, 692 * Ms);
  EXPECT_EQ(rig.ReadAt(5000 * Ms), "");
}

TEST_P(Controllers, ButtonsTypeOnceAndLeaveTheDirectionRepeating) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Down, true, 0);
  pads.Button(first, Pad::A, true, 200 * Ms);
  EXPECT_EQ(rig.ReadAt(500 * Ms), "0 80 13 0 80");
  pads.Button(first, Pad::A, false, 500 * Ms);
  EXPECT_EQ(rig.ReadAt(592 * Ms), "0 80");
}

TEST_P(Controllers, ButtonsDoNotRepeat) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Start, true, 0);
  EXPECT_EQ(rig.ReadAt(3000 * Ms), "13");
  EXPECT_FALSE(rig.keys.NextRepeat());
}

// The d-pad and the stick are one direction: held by either, it is pressed once, and it
// repeats until both have let go.
TEST_P(Controllers, PadAndStickHoldTheSameDirection) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Up, true, 0);
  pads.Stick(first, -30000, 100 * Ms);
  pads.Button(first, Pad::Up, false, 200 * Ms);
  EXPECT_EQ(rig.ReadAt(500 * Ms), "0 72 0 72");
  pads.Stick(first, 0, 550 * Ms);
  EXPECT_EQ(rig.ReadAt(3000 * Ms), "");
}

TEST_P(Controllers, LosingTheFocusEndsTheRepeat) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Down, true, 0);
  pads.LoseFocus(100 * Ms);
  EXPECT_EQ(rig.ReadAt(3000 * Ms), "0 80");
  // Let go and pressed again: a new press.
  pads.Button(first, Pad::Down, false, 3000 * Ms);
  pads.Button(first, Pad::Down, true, 3100 * Ms);
  EXPECT_EQ(rig.ReadAt(3100 * Ms), "0 80");
  EXPECT_EQ(rig.ReadAt(3700 * Ms), "0 80 0 80");
}

TEST_P(Controllers, ADirectionHeldThroughTheFocusLossCountsFromItsNextPress) {
  const int first = pads.PlugIn(0);
  pads.Button(first, Pad::Up, true, 0);
  pads.LoseFocus(100 * Ms);
  EXPECT_EQ(rig.ReadAt(200 * Ms), "0 72");
  // Back with the focus, the d-pad still held: a button goes, the direction does not.
  EXPECT_EQ(rig.Tap(first, Pad::A, 300 * Ms), "13");
  EXPECT_EQ(rig.ReadAt(3000 * Ms), "");
}

TEST_P(Controllers, TwoPlayersHoldingAtOnceBothRepeat) {
  const int right = pads.PlugIn(0);
  const int left = pads.PlugIn(0);
  pads.Button(right, Pad::Down, true, 0);
  pads.Button(left, Pad::Up, true, 10 * Ms);
  EXPECT_EQ(rig.ReadAt(550 * Ms), "0 80 119 0 80 119");
  EXPECT_EQ(rig.ReadAt(610 * Ms), "0 80 119");
}

TEST_P(Controllers, PullingOutAHeldControllerEndsItsRepeatAndFreesItsSide) {
  int right = pads.PlugIn(0);
  const int left = pads.PlugIn(0);
  pads.Button(right, Pad::Down, true, 0);
  EXPECT_EQ(rig.ReadAt(100 * Ms), "0 80");
  pads.PullOut(right, 200 * Ms);
  EXPECT_EQ(rig.ReadAt(3000 * Ms), "");
  // The left side keeps its controller; the next one plugged in plays the right side.
  EXPECT_EQ(pads.SlotOf(left), 1);
  right = pads.PlugIn(3000 * Ms);
  EXPECT_EQ(pads.SlotOf(right), 0);
  EXPECT_EQ(rig.Tap(right, Pad::Up, 3000 * Ms), "0 72");
  EXPECT_EQ(rig.Tap(left, Pad::Up, 3000 * Ms), "119");
}

TEST_P(Controllers, AThirdWaitsForAFreeSideAndTheLongestWaitingTakesIt) {
  pads.PlugIn(0);
  const int left = pads.PlugIn(0);
  const int third = pads.PlugIn(0);
  const int fourth = pads.PlugIn(0);
  EXPECT_EQ(pads.SlotOf(third), -1);
  EXPECT_EQ(rig.Tap(third, Pad::A), "");
  pads.PullOut(left, 0);
  EXPECT_EQ(pads.SlotOf(third), 1);
  EXPECT_EQ(pads.SlotOf(fourth), -1);
  EXPECT_EQ(rig.Tap(third, Pad::Down), "115");
  EXPECT_EQ(rig.Tap(fourth, Pad::Down), "");
}

struct StickCase {
  const char* name;
  friend void PrintTo(const StickCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::int16_t> values;  // the stick's vertical position on SDL's scale, one after another
  const char* bytes;
};

// The left stick is Up and Down from 16000 (of 32767) on, let go again below 8000.
const StickCase StickCases[] = {
    {"Down", {20000}, "0 80"},
    {"Up", {-20000}, "0 72"},
    {"AllTheWay", {32767}, "0 80"},
    {"AllTheWayUp", {-32768}, "0 72"},
    {"NotFarEnough", {15000, -15000, 0}, ""},
    {"PressedAtExactly16000", {16000}, "0 80"},
    {"NotAt15999", {15999, -15999}, ""},
    {"PressedUpAtExactlyMinus16000", {-16000}, "0 72"},
    {"StaysPressedAt8000", {16000, 8000, 16000}, "0 80"},
    {"LetsGoBelow8000", {16000, 7999, 16000}, "0 80 0 80"},
    {"LetsGoAboveMinus8000", {-16000, -7999, -16000}, "0 72 0 72"},
    {"StaysPressedAboveAQuarter", {20000, 9000, 30000, 12000, 20000}, "0 80"},
    {"PressedAgainAfterLettingGo", {20000, 5000, 20000}, "0 80 0 80"},
    {"StraightFromDownToUp", {30000, -30000}, "0 80 0 72"},
    {"SwungPastTheMiddle", {30000, -10000, 30000}, "0 80 0 80"},
};

class ControllerStick : public testing::TestWithParam<std::tuple<AdapterKind, StickCase>> {};

TEST_P(ControllerStick, TypesFromItsThresholds) {
  ControllerRig rig(std::get<0>(GetParam()));
  ASSERT_TRUE(rig.adapter->Started()) << SDL_GetError();
  const int first = rig.adapter->PlugIn(0);
  for (std::int16_t value : std::get<1>(GetParam()).values)
    rig.adapter->Stick(first, value, 0);
  EXPECT_EQ(rig.console.Read(), std::get<1>(GetParam()).bytes);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Controllers, testing::Values(AdapterKind::Live, AdapterKind::Browser),
                         [](const testing::TestParamInfo<AdapterKind>& param) {
                           return controller_adapters::NameOf(param.param);
                         });
INSTANTIATE_TEST_SUITE_P(Positions, ControllerStick,
                         testing::Combine(testing::Values(AdapterKind::Live, AdapterKind::Browser),
                                          testing::ValuesIn(StickCases)),
                         [](const testing::TestParamInfo<std::tuple<AdapterKind, StickCase>>& param) {
                           return controller_adapters::NameOf(std::get<0>(param.param)) +
                                  std::get<1>(param.param).name;
                         });

// Controllers beyond the two sides wait in the order they came, up to a bound: the
// outside world can plug in any number, the rules keep no more than that.
TEST(ControllerSides, AtMostEightWaitInTheOrderTheyCame) {
  using platform::host::ControllerSides;
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  ControllerSides sides(keys);
  for (ControllerSides::Id id = 0;
       id < 2 + static_cast<ControllerSides::Id>(ControllerSides::MostWaiting) + 5; ++id)
    sides.PlugIn(id);
  const auto last = static_cast<ControllerSides::Id>(1 + ControllerSides::MostWaiting);
  for (ControllerSides::Id gone = 0; gone < last - 1; ++gone) {
    sides.PullOut(gone);
    EXPECT_EQ(sides.SlotOf(gone + 2), static_cast<int>(gone % 2)) << gone;
  }
  // The ninth waiting one and those after it were never taken in.
  sides.PullOut(last - 1);
  sides.PullOut(last);
  EXPECT_EQ(sides.SlotOf(last + 1), -1);
  EXPECT_EQ(sides.SlotOf(last + 2), -1);
}

// SDL reports more axes than the game reads; the page reads only the left stick's vertical.
TEST(LiveControllers, OnlyTheLeftSticksVerticalAxisSteers) {
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  controller_adapters::LiveAdapter pads(keys);
  ASSERT_TRUE(pads.Started()) << SDL_GetError();
  const int first = pads.PlugIn(0);
  for (SDL_GameControllerAxis axis :
       {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT})
    pads.Axis(first, axis, 30000, 0);
  EXPECT_EQ(console.Read(), "");
}

// The Gamepad API's axes are -1 to 1: the thresholds fall where SDL's 16000 and 8000 do.
TEST(BrowserGamepads, TheStickInTheApisOwnTerms) {
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  controller_adapters::BrowserAdapter pads(keys);
  const int first = pads.PlugIn(0);
  const double pressed = platform::host::ControllerSides::StickPressed;
  const double released = platform::host::ControllerSides::StickReleased;
  EXPECT_NEAR(pressed, 0.4883, 0.0001);
  EXPECT_NEAR(released, 0.2441, 0.0001);
  pads.StickAt(first, std::nextafter(pressed, 0.0), 0);
  EXPECT_EQ(console.Read(), "");
  pads.StickAt(first, pressed, 0);
  EXPECT_EQ(console.Read(), "0 80");
  pads.StickAt(first, released, 0);
  pads.StickAt(first, 1.0, 0);
  EXPECT_EQ(console.Read(), "");
  pads.StickAt(first, std::nextafter(released, 0.0), 0);
  pads.StickAt(first, 0.5, 0);
  EXPECT_EQ(console.Read(), "0 80");
  // What the page could not read leaves the stick in the middle.
  pads.StickAt(first, std::numeric_limits<double>::quiet_NaN(), 0);
  pads.StickAt(first, -1.0, 0);
  EXPECT_EQ(console.Read(), "0 72");
}

// A press while the page was without the focus went unseen, as the live host's SDL passes
// on none: a button still held when the page looks again counts from its next press.
TEST(BrowserGamepads, WhatWasPressedWithoutTheFocusCountsFromItsNextPress) {
  using platform::web::GamepadState;
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  platform::web::BrowserGamepads gamepads(keys);
  EXPECT_TRUE(gamepads.Update(0, GamepadState{true, 0, 0}, 0));
  gamepads.LetGoOfEverything();
  EXPECT_FALSE(gamepads.Update(
      0, GamepadState{true, platform::web::StandardDown | platform::web::StandardA, 0.9}, 100 * Ms));
  EXPECT_EQ(console.Read(), "");
  EXPECT_FALSE(keys.NextRepeat());
  // From then on the gamepad counts as always.
  gamepads.Update(0, GamepadState{true, platform::web::StandardA, 0.9}, 200 * Ms);
  gamepads.Update(0, GamepadState{true, platform::web::StandardDown, 0.9}, 300 * Ms);
  EXPECT_EQ(console.Read(), "0 80");
}

// Only the standard mapping's buttons and indices the page can have count; a gamepad that
// a browser shows only once a button of it is pressed types that press.
TEST(BrowserGamepads, APressThatShowsAGamepadCounts) {
  using platform::web::GamepadState;
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  platform::web::BrowserGamepads gamepads(keys);
  EXPECT_TRUE(gamepads.Update(1, GamepadState{true, platform::web::StandardStart, 0}, 0));
  EXPECT_EQ(gamepads.SlotOf(1), 0);
  EXPECT_EQ(console.Read(), "13");
  EXPECT_FALSE(gamepads.Update(1, GamepadState{true, platform::web::StandardStart | (1u << 3), 0}, 0));
  EXPECT_FALSE(gamepads.Update(-1, GamepadState{true, platform::web::StandardA, 0}, 0));
  EXPECT_FALSE(gamepads.Update(platform::web::BrowserGamepads::MostGamepads, GamepadState{true, 0, 0}, 0));
  EXPECT_EQ(console.Read(), "");
  // Gone: pulled out, what it held let go.
  EXPECT_TRUE(gamepads.Update(1, GamepadState{}, 0));
  EXPECT_EQ(gamepads.SlotOf(1), -1);
}

}  // namespace
