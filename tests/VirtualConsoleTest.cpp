// The virtual console under the game's calls (platform/Crt.h): the key stream, pauses and
// the virtual clock, Ctrl-Break, the graphics failure path, and input added as the run goes.
// What Crt does of its own (random numbers, decimal text, program end) is CrtTest's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "InstalledConsole.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/KeyNames.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"

namespace {

using installed_console::ClockAt;
using platform::Keystroke;
using platform::TimedInput;
using platform::VirtualTimeline;

// The false here is the flag that BreakAt sets to true. The keys share one time, so they arrive
// together as one input, in the order given, and compete for the same room in the buffer.
TimedInput KeysAt(std::uint64_t time, std::vector<Keystroke> keys) {
  return TimedInput{time, false, std::move(keys)};
}
// The flag alone makes the Ctrl-Break. The key list stays empty, so a delivery of this input
// reports 0 keys.
TimedInput BreakAt(std::uint64_t time) {
  return TimedInput{time, true, {}};
}

// Declaring a Start here hides the inherited ones, so the using line brings them back. Without it,
// tests could not pass a VirtualTimeline, and the overload below could not hand its own on.
class VirtualConsoleTest : public installed_console::InstalledConsole {
 protected:
  using InstalledConsole::Start;
  // Sets the inputs and leaves the rest of the timeline at its defaults. A test that needs an end
  // time or a starting clock fills in a VirtualTimeline itself.
  void Start(std::vector<TimedInput> inputs) {
    VirtualTimeline timeline;
    timeline.inputs = std::move(inputs);
    Start(std::move(timeline));
  }
};

// ---- The key stream ----

TEST_F(VirtualConsoleTest, PollingLoopSeesAnArrowOnTwoPasses) {
  Start(
      {KeysAt(0, {Keystroke::Extended(platform::ScanCodeUp), Keystroke::Extended(platform::ScanCodeDown)})});
  std::vector<int> passes;
  // Two arrows need four passes: an extended key is read as a 0 and then its scan code, one code
  // to a pass. A loop that reads once a pass therefore acts on an arrow one pass after it first
  // sees it.
  for (int pass = 0; pass < 4; ++pass) {
    ASSERT_TRUE(platform::KeyPressed()) << pass;  // also for the scan code left waiting
    passes.push_back(platform::ReadKey());
  }
  EXPECT_EQ(passes, (std::vector<int>{0, 72, 0, 80}));
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(VirtualConsoleTest, KeyPressedRemovesNothing) {
  Start({KeysAt(0, {Keystroke::Character('w')})});
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'w');
}

TEST_F(VirtualConsoleTest, CapitalsHAndPAreOneByteWithTheArrowsCodes) {
  // 'H' is 72 and 'P' is 80 in ASCII, the same numbers as the scan codes of Up and Down. Only the
  // missing 0 in front tells them apart, so a reader that ignores the 0 treats both alike.
  Start({KeysAt(
      0, {*platform::KeystrokeNamed("H"), *platform::KeystrokeNamed("P"), *platform::KeystrokeNamed("w")})});
  EXPECT_EQ(platform::ReadKey(), 72);
  EXPECT_EQ(platform::ReadKey(), 80);
  EXPECT_EQ(platform::ReadKey(), 'w');
}

TEST_F(VirtualConsoleTest, KeysBeyondFifteenAreDroppedWhole) {
  // The limit counts keys, not bytes: fourteen letters and one arrow make fifteen keys but 14 + 2
  // = 16 bytes.
  std::vector<Keystroke> typed(14, Keystroke::Character('s'));
  typed.push_back(Keystroke::Extended(platform::ScanCodeUp));    // the fifteenth fits
  typed.push_back(Keystroke::Extended(platform::ScanCodeDown));  // no room: neither byte arrives
  typed.push_back(Keystroke::Character(13));
  Start({KeysAt(0, typed), KeysAt(10, {Keystroke::Character('w')})});
  std::vector<int> bytes;
  while (console->Now() == 0) {
    ASSERT_TRUE(platform::KeyPressed());
    bytes.push_back(platform::ReadKey());
    // Leaves before another poll. With the sixteen bytes gone the buffer is empty, and KeyPressed
    // would return false and fail the assertion above. Had a dropped key got in after all, the
    // read after the loop would return its 0 or 13 in place of the 'w'.
    if (bytes.size() == 16) break;
  }
  std::vector<int> want(14, 's');
  want.insert(want.end(), {0, 72});
  EXPECT_EQ(bytes, want);
  // The next byte is the one typed later, at 10.
  EXPECT_EQ(platform::ReadKey(), 'w');
  EXPECT_EQ(console->Now(), 10u);
}

TEST_F(VirtualConsoleTest, ReadKeyWaitsForTheNextScriptedKey) {
  Start({KeysAt(2500, {Keystroke::Character(13)})});
  // No pause is needed to reach the key: the blocking read itself moves the clock from 0 to 2500.
  EXPECT_EQ(platform::ReadKey(), 13);
  EXPECT_EQ(console->Now(), 2500u);
}

TEST_F(VirtualConsoleTest, WaitingWithNoMoreKeysStopsTheRun) {
  Start({KeysAt(300, {Keystroke::Character(13)})});
  EXPECT_EQ(platform::ReadKey(), 13);
  // Caught by hand so that the reason and the time can be checked too. The clock stays at the last
  // key, 300, as there is nothing later to jump to.
  try {
    platform::ReadKey();
    FAIL() << "ReadKey returned with no key left";
  } catch (const platform::RunStopped& stopped) {
    EXPECT_EQ(stopped.reason, platform::RunStopped::Reason::WaitingForKey);
    EXPECT_EQ(stopped.time, 300u);
  }
}

// ---- Pauses and the virtual clock ----

TEST_F(VirtualConsoleTest, DelayZeroReturnsAtOnce) {
  Start(VirtualTimeline{});
  int moves = 0;
  // Counts steps of the clock, not calls of Delay: of the three pauses below only the one of 50
  // makes a step.
  console->SetClockObserver([&moves](std::uint64_t, std::uint64_t) { ++moves; });
  platform::Delay(0);
  EXPECT_EQ(console->Now(), 0u);
  EXPECT_EQ(moves, 0);
  platform::Delay(50);
  platform::Delay(0);
  EXPECT_EQ(console->Now(), 50u);
  EXPECT_EQ(moves, 1);
}

TEST_F(VirtualConsoleTest, NegativeCountsArriveAsLongPauses) {
  struct Case {
    std::int16_t count;
    std::uint64_t pause;
  };
  // The count is taken modulo 65536: -100 becomes 65536 - 100 = 65436, and -32768 becomes 32768.
  // Counts from 0 to 32767 keep their value.
  const Case cases[] = {{-1, 65535}, {-32768, 32768}, {-100, 65436}, {32767, 32767}, {3, 3}};
  for (const Case& test : cases) {
    // A new start puts the clock back to 0, so Now() below is the length of this one pause.
    Start(VirtualTimeline{});
    platform::Delay(test.count);  // the game's signed counts pass through the unsigned parameter
    EXPECT_EQ(console->Now(), test.pause) << test.count;
  }
}

TEST_F(VirtualConsoleTest, ObserverSeesEveryStepOfTheClockInOrder) {
  Start(VirtualTimeline{});
  std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
  console->SetClockObserver([&steps](std::uint64_t from, std::uint64_t to) { steps.emplace_back(from, to); });
  platform::Delay(3);
  platform::Delay(0);
  platform::Delay(50);
  // Each step begins where the one before ended, 3 + 50 = 53, and the pause of 0 leaves no entry.
  EXPECT_EQ(steps, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {3, 53}}));
}

TEST_F(VirtualConsoleTest, SpinningOnKeyPressedJumpsToTheNextKey) {
  Start({KeysAt(5000, {Keystroke::Character('w')})});
  EXPECT_FALSE(platform::KeyPressed());  // one empty poll: the clock stays
  EXPECT_EQ(console->Now(), 0u);
  EXPECT_TRUE(platform::KeyPressed());  // polled again with no pause: nothing could change before 5000
  EXPECT_EQ(console->Now(), 5000u);
  EXPECT_EQ(platform::ReadKey(), 'w');
}

TEST_F(VirtualConsoleTest, PollingWithPausesDoesNotJump) {
  Start({KeysAt(5000, {Keystroke::Character('w')})});
  int passes = 0;
  while (!platform::KeyPressed()) {
    // The pause between polls is what prevents the jump: the clock moves only by these tens, and
    // 5000 / 10 gives the 500 passes.
    platform::Delay(10);
    ++passes;
  }
  EXPECT_EQ(passes, 500);
  EXPECT_EQ(console->Now(), 5000u);
}

TEST_F(VirtualConsoleTest, SpinningWithNoMoreKeysStopsTheRun) {
  Start(VirtualTimeline{});
  EXPECT_FALSE(platform::KeyPressed());
  // The second empty poll in a row would jump to the next key. With none scripted the run stops
  // here, where the loop would otherwise spin for ever.
  EXPECT_THROW(platform::KeyPressed(), platform::RunStopped);
}

TEST_F(VirtualConsoleTest, PauseBeyondTheEndStopsAtTheEnd) {
  VirtualTimeline timeline;
  // The second pause would reach 60 + 60 = 120, so it is cut off at 100. The observer still hears
  // of the shortened step before the run stops. Its upper bound is exclusive, hence 101 for a run
  // whose stop time is 100.
  timeline.endTime = 100;
  Start(timeline);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
  console->SetClockObserver([&steps](std::uint64_t from, std::uint64_t to) { steps.emplace_back(from, to); });
  platform::Delay(60);
  try {
    platform::Delay(60);
    FAIL() << "the pause ran past the end";
  } catch (const platform::RunStopped& stopped) {
    EXPECT_EQ(stopped.reason, platform::RunStopped::Reason::EndReached);
    EXPECT_EQ(stopped.time, 100u);
  }
  // Whatever was drawn at 100 itself counts as shown.
  EXPECT_EQ(steps, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 60}, {60, 101}}));
}

TEST_F(VirtualConsoleTest, TimeOfDayFollowsTheVirtualClockAndWrapsAtMidnight) {
  VirtualTimeline timeline;
  timeline.clockAtStart = ClockAt(23, 59, 59);
  Start(timeline);
  EXPECT_EQ(console->TimeOfDayMilliseconds(), ClockAt(23, 59, 59));
  // 23:59:59 is 86,399,000 ms into the day. With 999 more it is the day's last millisecond,
  // 86,399,999, and the next one wraps to 0.
  platform::Delay(999);
  EXPECT_EQ(console->TimeOfDayMilliseconds(), ClockAt(23, 59, 59) + 999);
  platform::Delay(1);
  EXPECT_EQ(console->TimeOfDayMilliseconds(), 0u);
  platform::Delay(1500);
  EXPECT_EQ(console->TimeOfDayMilliseconds(), 1500u);
}

// ---- Ctrl-Break ----

TEST_F(VirtualConsoleTest, CtrlBreakEndsTheNextReadKeyWith255) {
  Start({KeysAt(0, {Keystroke::Character('w')}), BreakAt(100)});
  // Empties the buffer first, so the code that KeyPressed reports after the pause can only be the
  // Ctrl-Break that came at 100.
  EXPECT_EQ(platform::ReadKey(), 'w');
  platform::Delay(150);
  EXPECT_TRUE(platform::KeyPressed());  // a code is waiting after Ctrl-Break
  EXPECT_EQ(console->Output(), "");     // nothing is written before the read
  // Reading is what ends the program: the Ctrl-Break's arrival and the poll leave it running, and
  // "^C" is written only now.
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), 255);
  EXPECT_EQ(console->Output(), "^C\n");
}

TEST_F(VirtualConsoleTest, CtrlBreakGoesBeforeKeysAlreadyWaiting) {
  // The break is listed after the keys at the same time, yet the first read ends the program
  // instead of returning 'w'.
  Start({KeysAt(0, {Keystroke::Character('w'), Keystroke::Character('s')}), BreakAt(0)});
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), 255);
  EXPECT_EQ(console->Output(), "^C\n");
}

TEST_F(VirtualConsoleTest, ReadKeyWaitsForACtrlBreak) {
  // A Ctrl-Break counts as something to wait for: the read jumps to 700 and ends the program,
  // where an empty timeline would stop the run with RunStopped.
  Start({BreakAt(700)});
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), 255);
  EXPECT_EQ(console->Now(), 700u);
  EXPECT_EQ(console->Output(), "^C\n");
}

// ---- Graphics that could not start ----

struct DrawingCase {
  const char* name;
  std::function<void()> draw;
};

TEST_F(VirtualConsoleTest, FirstDrawingWithoutTheGraphicsModeEndsWith1) {
  const DrawingCase drawings[] = {
      {"ClearDevice", [] { platform::ClearDevice(); }},
      {"SetColor", [] { platform::SetColor(15); }},
      {"SetFillStyle", [] { platform::SetFillStyle(platform::SolidFill, 3); }},
      {"SetBkColor", [] { platform::SetBkColor(0); }},
      {"Bar", [] { platform::Bar(10, 10, 20, 20); }},
      {"Rectangle", [] { platform::Rectangle(10, 10, 20, 20); }},
      {"Circle", [] { platform::Circle(100, 100, 5); }},
      {"PutPixel", [] { platform::PutPixel(1, 1, 15); }},
      {"SetTextStyle",
       [] { platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1); }},
      {"OutTextXY", [] { platform::OutTextXY(10, 10, "MENU"); }},
  };
  for (const DrawingCase& drawing : drawings) {
    // Every case needs its own start, since the one before ended the program and its output would
    // still be there to compare.
    Start(VirtualTimeline{});
    // Must come before InitGraph, which is the call that fails for want of a display. It fails
    // silently, and the first drawing call after it reports the error and ends the program with 1.
    console->SetDisplayAvailable(false);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    platform::DetectGraph(driver, mode);
    platform::InitGraph(driver, mode, ":");
    EXPECT_EQ(console->Output(), "") << drawing.name;  // nothing is reported when the mode fails
    EXPECT_EQ(ExitCodeOf(drawing.draw), 1) << drawing.name;
    EXPECT_EQ(console->Output(), "BGI Error: Graphics not initialized (use InitGraph)\n") << drawing.name;
    EXPECT_EQ(surface.Frame().Version(), 0u) << drawing.name;  // and nothing was drawn
  }
}

TEST_F(VirtualConsoleTest, WithTheGraphicsModeDrawingGoesToTheScreen) {
  // The same calls without SetDisplayAvailable(false): a display is there by default.
  Start(VirtualTimeline{});
  std::int16_t driver = 0;
  std::int16_t mode = 0;
  platform::DetectGraph(driver, mode);
  platform::InitGraph(driver, mode, ":");
  platform::PutPixel(5, 6, 9);
  EXPECT_EQ(surface.Frame().At(5, 6), 9);
  EXPECT_EQ(console->Output(), "");
}

// ---- Input decided while the game runs ----

// A console that adds its input as the run goes and hears of every delivery, as random
// play's does.
class PlanningConsole : public platform::VirtualConsole {
 public:
  // By default the timeline is empty, so whatever arrives was put there by AddInput.
  explicit PlanningConsole(VirtualTimeline timeline = {}) : VirtualConsole(std::move(timeline)) {}
  using VirtualConsole::AddInput;
  using VirtualConsole::TakeBackLastInput;

  // One delivery as the hook below saw it. The keys are all those in the input, with the dropped
  // ones included, so keys - dropped is what reached the buffer.
  struct Delivery {
    std::uint64_t now;
    std::size_t keys;
    std::size_t dropped;
    bool operator==(const Delivery&) const = default;
    friend void PrintTo(const Delivery& delivery, std::ostream* out) {
      *out << "{now " << delivery.now << ", " << delivery.keys << " keys, " << delivery.dropped
           << " dropped}";
    }
  };
  std::vector<Delivery> deliveries;

 protected:
  // Records the clock at the delivery rather than the input's own time. The two differ when a
  // pause runs past the input.
  void OnInputDelivered(const TimedInput& input, std::size_t keysDropped) override {
    deliveries.push_back({Now(), input.keys.size(), keysDropped});
  }
};

TEST(VirtualConsoleAddedInput, ArrivesAtItsTimeAndIsReportedWithWhatDidNotFit) {
  PlanningConsole console;
  console.AddInput(KeysAt(100, std::vector<Keystroke>(20, Keystroke::Character('w'))));
  console.AddInput(BreakAt(300));
  EXPECT_EQ(console.ReadKey(), 'w');  // waits: the clock jumps to the input
  EXPECT_EQ(console.Now(), 100u);
  console.Delay(150);
  console.Delay(100);  // passes 300: the break arrives when the clock gets there
  using Delivery = PlanningConsole::Delivery;
  // Of the 20 keys 15 fit and 5 are dropped. The break was due at 300, but the clock goes from 250
  // to 350 in one step, so it is reported at 350.
  EXPECT_EQ(console.deliveries, (std::vector<Delivery>{{100, 20, 5}, {350, 0, 0}}));
}

TEST(VirtualConsoleAddedInput, TakenBackBeforeItsTimeItNeverArrives) {
  PlanningConsole console;
  console.AddInput(KeysAt(50, {Keystroke::Character('a')}));
  const std::optional<TimedInput> taken = console.TakeBackLastInput();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->time, 50u);
  // Nothing is left to take back, so the result is empty rather than an error.
  EXPECT_FALSE(console.TakeBackLastInput());
  console.AddInput(KeysAt(70, {Keystroke::Character('b')}));
  EXPECT_EQ(console.ReadKey(), 'b');
  EXPECT_EQ(console.Now(), 70u);
  // The one delivery is the 'b'. The input taken back is not even reported.
  EXPECT_EQ(console.deliveries.size(), 1u);
}

TEST(VirtualConsoleAddedInput, MayNotGoBackInTime) {
  PlanningConsole console;
  console.Delay(100);
  EXPECT_THROW(console.AddInput(KeysAt(99, {Keystroke::Character('a')})), std::invalid_argument);
  console.AddInput(KeysAt(100, {Keystroke::Character('a')}));  // now itself is fine
  console.AddInput(KeysAt(200, {Keystroke::Character('b')}));
  // 150 is still ahead of the clock at 100 but lies before the input already planned for 200. New
  // input may be no earlier than either, which keeps the plan in order of time.
  EXPECT_THROW(console.AddInput(KeysAt(150, {Keystroke::Character('c')})), std::invalid_argument);
}

}  // namespace
