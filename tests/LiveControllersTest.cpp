// The live host's game controllers, with SDL's virtual joysticks for hardware: which side
// each controller plays, what its d-pad, stick and buttons type, held directions repeating,
// and controllers plugged in and pulled out while the game runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "RecordingConsole.h"
#include "VirtualControllers.h"
#include "platform/host/HostKeys.h"
#include "platform/live/LiveControllers.h"

namespace {

using platform::host::Nanoseconds;
using platform::live::LiveControllers;
using virtual_controllers::VirtualController;

// Lets the tests write times in milliseconds where the host's functions take nanoseconds.
constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

// A virtual controller's state becomes SDL events, Pump passes them to LiveControllers, which
// types through HostKeys, and the console records the bytes. Time is an argument throughout, so a
// test of three seconds of repeating does not wait for them.
class LiveControllersTest : public testing::Test {
 protected:
  void SetUp() override {
    virtual_controllers::KeepOffTheSessionBus();
    ASSERT_TRUE(controllers.Start()) << SDL_GetError();
  }
  // Controllers owned by a test's body are destroyed when the body returns, before SDL is shut
  // down here. The next test starts SDL afresh.
  void TearDown() override { SDL_Quit(); }

  // Lets SDL see the virtual controllers' new state and hands its events over at `now`.
  void Pump(Nanoseconds now = 0) {
    SDL_PumpEvents();
    SDL_Event event;
    // Empties the queue, so that no event is left over to be handled at a later step's time.
    while (SDL_PollEvent(&event))
      controllers.Handle(event, now);
  }
  std::unique_ptr<VirtualController> PlugIn() {
    auto controller = std::make_unique<VirtualController>();
    EXPECT_TRUE(controller->PluggedIn()) << SDL_GetError();
    // Delivers the arrival before returning, so a controller has its side by the time the test
    // uses it, and the order of the PlugIn calls decides who plays which.
    Pump();
    return controller;
  }
  // Presses and lets go of a button: what it typed.
  std::string Tap(VirtualController& controller, SDL_GameControllerButton button) {
    controller.Button(button, true);
    // The press is handed over before the release is set, so the two arrive as separate changes.
    // Both happen at time 0, which leaves no time for a repeat.
    Pump();
    controller.Button(button, false);
    Pump();
    return console.Read();
  }
  std::string ReadAt(Nanoseconds now) {
    // Repeats are typed when asked for, not by a timer, so this call must come before the read.
    // Read returns what was typed since the last read.
    keys.TypeDueRepeats(now);
    return console.Read();
  }

  // The order of these three matters: members are built from top to bottom, `keys` needs `console`
  // and `controllers` needs `keys`.
  recording::RecordingConsole console;
  platform::host::HostKeys keys{console};
  LiveControllers controllers{keys};
};

// Slot 0 types the arrow keys, 13 is Enter and 27 is Esc.
TEST_F(LiveControllersTest, TheFirstControllerPlaysTheRightSide) {
  auto first = PlugIn();
  EXPECT_EQ(controllers.SlotOf(first->Id()), 0);
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_DPAD_UP), "0 72");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_DPAD_DOWN), "0 80");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_A), "13");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_START), "13");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_B), "27");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_BACK), "27");
  // Other buttons are no keys of the game.
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_X), "");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_DPAD_LEFT), "");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_GUIDE), "");
}

TEST_F(LiveControllersTest, TheSecondControllerPlaysTheLeftSide) {
  auto first = PlugIn();
  auto second = PlugIn();
  EXPECT_EQ(controllers.SlotOf(second->Id()), 1);
  // The left side is played with letters: 119 is "w" and 115 is "s". Enter and Esc are the same
  // for both sides.
  EXPECT_EQ(Tap(*second, SDL_CONTROLLER_BUTTON_DPAD_UP), "119");
  EXPECT_EQ(Tap(*second, SDL_CONTROLLER_BUTTON_DPAD_DOWN), "115");
  EXPECT_EQ(Tap(*second, SDL_CONTROLLER_BUTTON_A), "13");
  EXPECT_EQ(Tap(*second, SDL_CONTROLLER_BUTTON_B), "27");
  EXPECT_EQ(Tap(*first, SDL_CONTROLLER_BUTTON_DPAD_UP), "0 72");
}

struct StickCase {
  const char* name;
  friend void PrintTo(const StickCase& test, std::ostream* out) { *out << test.name; }
  // From -32768 to 32767, with positive values pointing down as in SDL.
  std::vector<std::int16_t> values;  // the stick's vertical position, one after another
  const char* bytes;
};

class LiveControllerStick : public LiveControllersTest, public testing::WithParamInterface<StickCase> {};

// The left stick is Up and Down past half way, let go again below a quarter.
TEST_P(LiveControllerStick, TypesWhenItPassesHalfWay) {
  auto first = PlugIn();
  for (std::int16_t value : GetParam().values) {
    first->Axis(SDL_CONTROLLER_AXIS_LEFTY, value);
    // Pumped after each value, so that every position is handed over before the next replaces it.
    Pump();
  }
  EXPECT_EQ(console.Read(), GetParam().bytes);
}

// Half way is about 16384 and a quarter about 8192. 15000 is therefore no press, 9000 keeps a
// pressed Down held and 5000 lets it go. In SwungPastTheMiddle, -10000 releases Down without being
// far enough for Up, so the return to 30000 is a second press.
INSTANTIATE_TEST_SUITE_P(
    Positions, LiveControllerStick,
    testing::Values(StickCase{"Down", {20000}, "0 80"}, StickCase{"Up", {-20000}, "0 72"},
                    StickCase{"AllTheWay", {32767}, "0 80"},
                    StickCase{"NotFarEnough", {15000, -15000, 0}, ""},
                    StickCase{"StaysPressedAboveAQuarter", {20000, 9000, 30000, 12000, 20000}, "0 80"},
                    StickCase{"PressedAgainAfterLettingGo", {20000, 5000, 20000}, "0 80 0 80"},
                    StickCase{"StraightFromDownToUp", {30000, -30000}, "0 80 0 72"},
                    StickCase{"SwungPastTheMiddle", {30000, -10000, 30000}, "0 80 0 80"},
                    StickCase{"OtherAxes", {}, ""}),
    [](const testing::TestParamInfo<StickCase>& param) { return std::string(param.param.name); });

TEST_F(LiveControllersTest, OnlyTheLeftSticksVerticalAxisSteers) {
  auto first = PlugIn();
  for (SDL_GameControllerAxis axis :
       {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT}) {
    // 30000 is well past half way, so the vertical axis of the left stick would type at this
    // value.
    first->Axis(axis, 30000);
    Pump();
  }
  EXPECT_EQ(console.Read(), "");
}

TEST_F(LiveControllersTest, AHeldDirectionRepeatsAtThePcsRate) {
  auto first = PlugIn();
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(0);
  // The press types at once and nothing more comes by 499 ms. By 600 ms two repeats have followed,
  // and the release at that moment stops the rest.
  EXPECT_EQ(ReadAt(499 * Ms), "0 80");
  EXPECT_EQ(ReadAt(600 * Ms), "0 80 0 80");
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Pump(600 * Ms);
  EXPECT_EQ(ReadAt(3000 * Ms), "");
}

// The d-pad and the stick are one direction: held by either, it is pressed once, and it
// repeats until both have let go.
TEST_F(LiveControllersTest, PadAndStickHoldTheSameDirection) {
  auto first = PlugIn();
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Pump(0);
  first->Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  Pump(100 * Ms);
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Pump(200 * Ms);
  // The press and one repeat. The delay runs from the pad's press at 0 ms; had the stick at 100 ms
  // started it again, no repeat would be due yet at 500 ms.
  EXPECT_EQ(ReadAt(500 * Ms), "0 72 0 72");
  first->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Pump(550 * Ms);
  EXPECT_EQ(ReadAt(3000 * Ms), "");
}

TEST_F(LiveControllersTest, LosingTheFocusEndsTheRepeat) {
  auto first = PlugIn();
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(0);
  // The test opens no window that could lose the focus, so the event is filled in by hand and
  // given to Handle directly.
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  controllers.Handle(focusLost, 100 * Ms);
  EXPECT_EQ(ReadAt(3000 * Ms), "0 80");
  // Let go and pressed again: a new press.
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Pump(3000 * Ms);
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(3100 * Ms);
  EXPECT_EQ(ReadAt(3100 * Ms), "0 80");
}

// Enter held for three seconds is typed once; only directions repeat.
TEST_F(LiveControllersTest, ButtonsDoNotRepeat) {
  auto first = PlugIn();
  first->Button(SDL_CONTROLLER_BUTTON_A, true);
  Pump(0);
  EXPECT_EQ(ReadAt(3000 * Ms), "13");
}

TEST_F(LiveControllersTest, TwoPlayersHoldingAtOnceBothRepeat) {
  auto right = PlugIn();
  auto left = PlugIn();
  right->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(0);
  left->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Pump(10 * Ms);
  // In order of time: right's press at 0 ms, left's at 10 ms, then one repeat of each. By 610 ms
  // each has repeated once more, so neither player's hold interrupts the other's.
  EXPECT_EQ(ReadAt(550 * Ms), "0 80 119 0 80 119");
  EXPECT_EQ(ReadAt(610 * Ms), "0 80 119");
}

TEST_F(LiveControllersTest, PullingOutAHeldControllerEndsItsRepeatAndFreesItsSide) {
  auto right = PlugIn();
  auto left = PlugIn();
  right->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Pump(0);
  EXPECT_EQ(ReadAt(100 * Ms), "0 80");
  // Pulled out with the button still down, so the removal itself has to end the repeat.
  right->PullOut();
  Pump(200 * Ms);
  EXPECT_EQ(ReadAt(3000 * Ms), "");
  // The left side keeps its controller; the next one plugged in plays the right side.
  EXPECT_EQ(controllers.SlotOf(left->Id()), 1);
  right = PlugIn();
  EXPECT_EQ(controllers.SlotOf(right->Id()), 0);
  EXPECT_EQ(Tap(*right, SDL_CONTROLLER_BUTTON_DPAD_UP), "0 72");
  EXPECT_EQ(Tap(*left, SDL_CONTROLLER_BUTTON_DPAD_UP), "119");
}

TEST_F(LiveControllersTest, AThirdControllerWaitsForAFreeSide) {
  auto right = PlugIn();
  auto left = PlugIn();
  auto third = PlugIn();
  // -1 means that it has no side, and its buttons type nothing. When the left controller goes, the
  // waiting one takes slot 1 without being plugged in again.
  EXPECT_EQ(controllers.SlotOf(third->Id()), -1);
  EXPECT_EQ(Tap(*third, SDL_CONTROLLER_BUTTON_A), "");
  left->PullOut();
  Pump();
  EXPECT_EQ(controllers.SlotOf(third->Id()), 1);
  EXPECT_EQ(Tap(*third, SDL_CONTROLLER_BUTTON_DPAD_DOWN), "115");
}

}  // namespace
