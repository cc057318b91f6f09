// Game controllers playing the real game on the shared host console, through every host's
// adapter (SDL's virtual joysticks, the Gamepad API's states): a controller drives the
// menus and a match, is pulled out and plugged in again mid-match, two controllers play
// the two sides, the keyboard playing on beside them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "ControllerAdapters.h"
#include "ScriptedHost.h"
#include "match/MatchState.h"
#include "platform/Surface.h"
#include "programs/InProcessRun.h"

namespace {

using controller_adapters::AdapterKind;
using controller_adapters::Pad;
using scripted_host::Ms;
using scripted_host::Nanoseconds;
using scripted_host::ScriptedHost;

constexpr std::int16_t ServeTop = 130;  // a paddle's top row at the serve
constexpr std::int16_t Step = 5;

// A run of the game on the scripted host, with controllers plugged in, moved and pulled
// out at the script's times through one host's adapter. A controller is kept by number in
// the int a script names (replaced when another is plugged in there).
class ControllerScript {
 public:
  explicit ControllerScript(AdapterKind kind, std::uint32_t dayStart = 12 * 3600 * 1000)
      : host{surface.Frame(), 6000 * Ms, dayStart}, pads_(controller_adapters::Make(kind, host.Keys())) {
    EXPECT_TRUE(pads_->Started()) << SDL_GetError();
  }

  void PlugIn(Nanoseconds time, int& pad) {
    host.At(time, [this, &pad] { pad = pads_->PlugIn(host.clock); });
  }
  void PullOut(Nanoseconds time, const int& pad) {
    host.At(time, [this, &pad] { pads_->PullOut(pad, host.clock); });
  }
  void Button(Nanoseconds time, const int& pad, Pad button, bool pressed) {
    host.At(time, [this, &pad, button, pressed] { pads_->Button(pad, button, pressed, host.clock); });
  }
  // Pressed at `time`, let go 50 ms later.
  void Press(Nanoseconds time, const int& pad, Pad button) {
    Button(time, pad, button, true);
    Button(time + 50 * Ms, pad, button, false);
  }
  void Stick(Nanoseconds time, const int& pad, std::int16_t value) {
    host.At(time, [this, &pad, value] { pads_->Stick(pad, value, host.clock); });
  }
  int SlotOf(int pad) const { return pads_->SlotOf(pad); }
  programs::RunEnd Run() {
    if (!pads_->Started()) return {};
    return programs::RunInProcess(host, surface);
  }

  platform::Surface surface;
  ScriptedHost host;
  int right = -1;
  int left = -1;

 private:
  std::unique_ptr<controller_adapters::Adapter> pads_;
};

class ControllerMatch : public testing::TestWithParam<AdapterKind> {};

// One controller through the menus into a match against the computer: Start for the title
// screen, the d-pad to "Vs Komputer" and "Poziom 1", A to choose and to serve. Its stick
// held down moves the person's paddle at the PC's rate until the controller is pulled out
// mid-hold; the next controller plugged in plays that side, and the keyboard still does.
TEST_P(ControllerMatch, PulledOutAndPluggedInAgainMidMatch) {
  ControllerScript script(GetParam());
  auto& right = script.right;
  script.PlugIn(0, right);
  script.Press(100 * Ms, right, Pad::Start);
  script.Press(200 * Ms, right, Pad::Down);
  script.Press(300 * Ms, right, Pad::Down);
  script.Press(400 * Ms, right, Pad::A);  // "Vs Komputer"
  script.Press(500 * Ms, right, Pad::Down);
  script.Press(600 * Ms, right, Pad::A);   // "Poziom 1"; the star field
  script.Press(3500 * Ms, right, Pad::A);  // the serve
  // Held from 3.6 s: the press, then repeats at 4.1, 4.192, 4.284 and 4.375 s; pulled out
  // at 4.4 s.
  script.Stick(3600 * Ms, right, 30000);
  script.PullOut(4400 * Ms, right);
  std::int16_t topAfterPullOut = 0;
  script.host.At(4690 * Ms, [&] { topAfterPullOut = Match.RightPaddle.Y1; });
  // A new controller takes the free side: one step up with its d-pad, two down by keys.
  script.PlugIn(4700 * Ms, right);
  script.Press(4800 * Ms, right, Pad::Up);
  script.host.Tap(5000 * Ms, SDL_SCANCODE_DOWN);
  script.host.Tap(5100 * Ms, SDL_SCANCODE_DOWN);

  const auto end = script.Run();
  ASSERT_EQ(end.cause, programs::RunEnd::Cause::EndReached);
  EXPECT_EQ(Match.ComputerReach, 150);
  EXPECT_EQ(topAfterPullOut, ServeTop + 5 * Step);
  EXPECT_EQ(Match.RightPaddle.Y1, ServeTop + 6 * Step);
  EXPECT_EQ(script.SlotOf(right), 0);
}

// Two controllers in a two-player match: the second serves; both hold down, and only the
// side the ball travels toward moves, the first controller's paddle on the right, the
// second's on the left. The left controller is then pulled out and another takes its side.
// Played at several times of day, so that the serve goes both ways.
TEST_P(ControllerMatch, TwoControllersPlayTheTwoSides) {
  bool servedLeft = false;
  bool servedRight = false;
  for (std::uint32_t dayStart = 12 * 3600 * 1000; !(servedLeft && servedRight); ++dayStart) {
    ASSERT_LT(dayStart, 12u * 3600 * 1000 + 100) << "the serve never went both ways";
    ControllerScript script(GetParam(), dayStart);
    auto& right = script.right;
    auto& left = script.left;
    script.PlugIn(0, right);
    script.PlugIn(0, left);
    script.Press(100 * Ms, right, Pad::A);
    script.Press(200 * Ms, right, Pad::Down);
    script.Press(300 * Ms, right, Pad::A);      // "2 Graczy"; the star field
    script.Press(3000 * Ms, left, Pad::Start);  // the serve
    // Held for 0.7 s: the press and the repeats at 3.6, 3.692 and 3.784 s.
    script.Button(3100 * Ms, right, Pad::Down, true);
    script.Stick(3100 * Ms, left, 32767);
    script.Button(3800 * Ms, right, Pad::Down, false);
    script.Stick(3800 * Ms, left, 0);
    script.PullOut(4000 * Ms, left);
    script.PlugIn(4100 * Ms, left);
    std::int16_t rightTop = 0;
    std::int16_t leftTop = 0;
    bool leftTurn = false;
    script.host.At(4200 * Ms, [&] {
      rightTop = Match.RightPaddle.Y1;
      leftTop = Match.LeftPaddle.Y1;
      leftTurn = Match.LeftTurn == 1;
    });
    // The new left controller moves the left paddle up one step, if it is the left's turn.
    script.Press(4300 * Ms, left, Pad::Up);

    const auto end = script.Run();
    ASSERT_EQ(end.cause, programs::RunEnd::Cause::EndReached);
    (leftTurn ? servedLeft : servedRight) = true;
    EXPECT_EQ(leftTurn ? leftTop : rightTop, ServeTop + 4 * Step) << leftTurn;
    EXPECT_EQ(leftTurn ? rightTop : leftTop, ServeTop) << leftTurn;
    EXPECT_EQ(script.SlotOf(left), 1);
    EXPECT_EQ(Match.LeftPaddle.Y1, leftTurn ? ServeTop + 3 * Step : ServeTop) << leftTurn;
    EXPECT_EQ(Match.RightPaddle.Y1, rightTop) << leftTurn;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ControllerMatch, testing::Values(AdapterKind::Live, AdapterKind::Browser),
                         [](const testing::TestParamInfo<AdapterKind>& param) {
                           return controller_adapters::NameOf(param.param);
                         });

}  // namespace
