// The console skeleton every real host shares, on a host whose clock only the test moves:
// pauses that end on their deadlines, lateness made up within the catch-up limit, key waits
// and polling loops that block instead of spinning, and presents at most once per interval
// that never leave a change unshown while the console blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "match/StarField.h"
#include "platform/Crt.h"
#include "platform/FrameBuffer.h"
#include "platform/Graph.h"
#include "platform/KeyBuffer.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/host/HostConsole.h"
#include "platform/host/SharedTimeline.h"

namespace {

using platform::FrameBuffer;
using platform::Keystroke;
using platform::host::HostConsole;
using platform::host::Nanoseconds;

constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;
constexpr Nanoseconds Us = Ms / 1000;

// The presents' pace as the tests hold the console to it, in numbers of their own: at most
// one present per 15 ms, and at least 4 ms left to the game after a present however long
// it took.
constexpr Nanoseconds PresentInterval = 15 * Ms;
constexpr Nanoseconds GapAfterAPresent = 4 * Ms;

struct ProgramEnded {
  int exitCode;
};

// What reaches the host from outside at a given time.
struct Arrival {
  Nanoseconds time = 0;
  std::optional<Keystroke> key;
  bool ctrlBreak = false;
  bool expose = false;  // the window needs the whole picture again
};

struct Present {
  Nanoseconds time;
  std::uint64_t version;
  bool whole;
  bool taken;
};

struct Block {
  Nanoseconds from;
  Nanoseconds until;
  bool onEvents;  // WaitForEvent rather than SleepUntil
};

// A host whose clock moves only when the console waits (or the test moves it). Every wake
// from a wait comes `wakeLateness` after its deadline, as a real host's does; an arrival
// before the deadline ends a wait on events at once.
class FakeHost : public HostConsole {
 public:
  explicit FakeHost(const FrameBuffer& screen) : HostConsole(screen, 0), screen_(screen) {}

  Nanoseconds clock = 0;
  Nanoseconds wakeLateness = 0;
  Nanoseconds presentCost = 0;
  bool displayOpen = true;
  std::deque<Arrival> arrivals;  // in time order
  std::vector<Present> presents;
  std::vector<Block> blocks;
  std::deque<bool> showAnswers;  // what ShowPicture answers next; true when empty
  std::optional<Nanoseconds> oversleepOnce;
  std::string output;
  int looks = 0;  // calls of HandleEvents

  void KeyAt(Nanoseconds time, Keystroke key) { arrivals.push_back({time, key, false, false}); }

  bool OpenDisplay() override {
    RequestRedisplay();
    return displayOpen;
  }
  void Write(std::string_view text) override { output.append(text); }
  [[noreturn]] void EndProgram(int exitCode) override { throw ProgramEnded{exitCode}; }

 protected:
  Nanoseconds Now() override { return clock; }

  void HandleEvents() override {
    ++looks;
    while (!arrivals.empty() && arrivals.front().time <= clock) {
      const Arrival arrival = arrivals.front();
      arrivals.pop_front();
      if (arrival.key) TakeKey(*arrival.key);
      if (arrival.ctrlBreak) TakeBreak();
      if (arrival.expose) RequestRedisplay();
    }
  }

  bool DisplayOpen() const override { return displayOpen; }

  void WaitForEvent(Nanoseconds until) override {
    EXPECT_TRUE(displayOpen) << "waits on events without a display";
    Blocked(until, true);
    if (!arrivals.empty() && arrivals.front().time <= until) {
      clock = std::max(clock, arrivals.front().time);
      HandleEvents();
      return;
    }
    Wake(until);
  }

  void SleepUntil(Nanoseconds deadline) override {
    Blocked(deadline, false);
    Wake(deadline);
  }

  bool ShowPicture(const FrameBuffer& screen, bool whole) override {
    EXPECT_EQ(&screen, &screen_);
    bool taken = true;
    if (!showAnswers.empty()) {
      taken = showAnswers.front();
      showAnswers.pop_front();
    }
    presents.push_back({clock, screen.Version(), whole, taken});
    const Nanoseconds started = clock;
    clock += presentCost;
    if (taken) shownVersion_ = screen.Version();
    // The next present the pace allows.
    nextAllowed_ = std::max(started + PresentInterval, clock + GapAfterAPresent);
    return taken;
  }

 private:
  // What holds for every block: it is bounded, and it never runs past the time when a
  // change of the picture that is not shown yet may be presented.
  void Blocked(Nanoseconds until, bool onEvents) {
    blocks.push_back({clock, until, onEvents});
    EXPECT_GT(until, clock);
    EXPECT_LE(until - clock, HostConsole::LongestBlock);
    if (displayOpen && screen_.Version() != shownVersion_) {
      EXPECT_LE(until, std::max(clock, nextAllowed_)) << "blocks with a change of the picture unshown";
    }
  }

  void Wake(Nanoseconds deadline) {
    clock = std::max(clock, deadline) + wakeLateness;
    if (oversleepOnce) {
      clock += *oversleepOnce;
      oversleepOnce.reset();
    }
  }

  const FrameBuffer& screen_;
  std::uint64_t shownVersion_ = 0;
  Nanoseconds nextAllowed_ = 0;
};

// Something drawn: the frame buffer's version moves on.
void Draw(FrameBuffer& screen) {
  screen.Plot(10, 10, static_cast<std::uint8_t>(screen.At(10, 10) + 1));
}

struct PacingCase {
  const char* name;
  bool displayOpen;
  bool drawBetweenPauses;
  Nanoseconds wakeLateness;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
  *out << c.name;
}

class HostConsolePacing : public testing::TestWithParam<PacingCase> {};

TEST_P(HostConsolePacing, AThousandOneMillisecondPausesEndOnTheirDeadlines) {
  const PacingCase& c = GetParam();
  FrameBuffer screen;
  FakeHost host(screen);
  host.displayOpen = c.displayOpen;
  host.wakeLateness = c.wakeLateness;
  host.presentCost = 200 * Us;
  host.clock = 5000 * Ms;
  const Nanoseconds start = host.clock + 30 * Us;  // when the first pause begins
  for (int i = 1; i <= 1000; ++i) {
    if (c.drawBetweenPauses) Draw(screen);
    host.clock += 30 * Us;  // the drawing's own time
    host.Delay(1);
    // Each pause ends on its deadline, a fixed step after the previous one was due, late
    // only by the last wake-up.
    const Nanoseconds deadline = start + i * Ms;
    ASSERT_GE(host.clock, deadline) << i;
    ASSERT_LE(host.clock, deadline + c.wakeLateness + host.presentCost) << i;
  }
  EXPECT_EQ(host.presents.empty(), !(c.displayOpen && c.drawBetweenPauses));
  for (const Block& block : host.blocks)
    EXPECT_EQ(block.onEvents, c.displayOpen);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostConsolePacing,
                         testing::Values(PacingCase{"ExactWakeUps", true, false, 0},
                                         PacingCase{"LateWakeUps", true, false, 65 * Us},
                                         PacingCase{"DrawingAndPresenting", true, true, 65 * Us},
                                         PacingCase{"NoDisplay", false, true, 65 * Us}),
                         [](const testing::TestParamInfo<PacingCase>& param) { return param.param.name; });

// A pause that starts right after a look at the host's events looks once, after its wait:
// what came in between is taken in then, still in the pause, and is due at its end.
TEST(HostConsole, APauseRightAfterALookLooksOnlyAfterItsWait) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.Delay(1);
  int looks = host.looks;
  for (int i = 0; i < 100; ++i)
    host.Delay(1);
  EXPECT_EQ(host.looks - looks, 100);
  host.KeyAt(host.clock, Keystroke::Character('x'));  // while the game draws
  host.Delay(1);
  EXPECT_TRUE(host.KeyPressed());
  EXPECT_EQ(host.ReadKey(), 'x');

  // Longer after the last look, the pause looks before its wait too.
  host.Delay(1);
  host.clock += 2 * Ms;
  looks = host.looks;
  host.Delay(5);
  EXPECT_EQ(host.looks - looks, 2);
  // A pause whose end has passed already (lateness made up) does not wait, and looks.
  host.Delay(1);
  host.clock += 500 * Us;
  host.KeyAt(host.clock, Keystroke::Character('y'));
  host.oversleepOnce = 3 * Ms;
  host.Delay(1);  // late by 3 ms: the next pause's end has passed when it starts
  host.KeyAt(host.clock, Keystroke::Character('z'));
  host.Delay(1);
  EXPECT_EQ(host.ReadKey(), 'y');
  EXPECT_TRUE(host.KeyPressed());
  EXPECT_EQ(host.ReadKey(), 'z');
}

TEST(HostConsole, ZeroPauseReturnsAtOnce) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.Delay(0);
  EXPECT_EQ(host.clock, 0);
  EXPECT_TRUE(host.blocks.empty());
}

struct CatchUpCase {
  Nanoseconds oversleep;
  Nanoseconds expectedEnd;  // of 200 pauses of 3 ms from time 0
};

void PrintTo(const CatchUpCase& c, std::ostream* out) {
  *out << "oversleep " << c.oversleep << " ns";
}

class HostConsoleCatchUp : public testing::TestWithParam<CatchUpCase> {};

TEST_P(HostConsoleCatchUp, LatenessIsMadeUpUpToTheLimitAndNotBeyond) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.Delay(3);
  host.oversleepOnce = GetParam().oversleep;
  for (int i = 2; i <= 200; ++i)
    host.Delay(3);
  EXPECT_EQ(host.clock, GetParam().expectedEnd);
}

constexpr Nanoseconds Limit = platform::host::DelaySchedule::CatchUpLimit;

INSTANTIATE_TEST_SUITE_P(Oversleeps, HostConsoleCatchUp,
                         testing::Values(CatchUpCase{5 * Ms, 600 * Ms},  // the following pauses are shorter
                                         CatchUpCase{Limit, 600 * Ms},   // just made up
                                         // Too far behind: the count starts afresh from the late wake-up.
                                         CatchUpCase{Limit + 1, 3 * Ms + (3 * Ms + Limit + 1) + 198 * 3 * Ms},
                                         CatchUpCase{2000 * Ms,
                                                     3 * Ms + (3 * Ms + 2000 * Ms) + 198 * 3 * Ms}));

// Waits shorter than the catch-up limit: a longer one would start the count afresh anyway.
TEST(HostConsole, AKeyWaitStartsThePauseCountAfresh) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.Delay(50);
  EXPECT_EQ(host.clock, 50 * Ms);
  host.KeyAt(120 * Ms, Keystroke::Character('x'));
  EXPECT_EQ(host.ReadKey(), 'x');
  EXPECT_EQ(host.clock, 120 * Ms);
  // Not cut short to make up for the key wait.
  host.Delay(50);
  EXPECT_EQ(host.clock, 170 * Ms);
  host.Delay(50);
  EXPECT_EQ(host.clock, 220 * Ms);
}

TEST(HostConsole, APollingLoopStartsThePauseCountAfresh) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.Delay(50);
  host.KeyAt(110 * Ms, Keystroke::Character('x'));
  while (!host.KeyPressed()) {
  }
  EXPECT_EQ(host.clock, 110 * Ms);
  host.ReadKey();
  host.Delay(50);
  EXPECT_EQ(host.clock, 160 * Ms);
}

TEST(HostConsole, AKeyWaitBlocksUntilTheKeyInBoundedSteps) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.KeyAt(1234 * Ms, Keystroke::Extended(platform::ScanCodeUp));
  EXPECT_EQ(host.ReadKey(), 0);
  EXPECT_EQ(host.clock, 1234 * Ms);
  // Each block is at most LongestBlock (checked on every block): about 13 of them.
  EXPECT_EQ(host.blocks.size(), 13u);
  // The second byte of the arrow is already waiting.
  EXPECT_TRUE(host.KeyPressed());
  EXPECT_EQ(host.ReadKey(), platform::ScanCodeUp);
  EXPECT_EQ(host.blocks.size(), 13u);
}

TEST(HostConsole, CtrlBreakEndsAKeyWaitAndTheProgram) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.arrivals.push_back({250 * Ms, std::nullopt, true, false});
  try {
    host.ReadKey();
    ADD_FAILURE() << "ReadKey returned after Ctrl-Break";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, 255);
  }
  EXPECT_EQ(host.clock, 250 * Ms);
  EXPECT_EQ(host.output, "^C\n");
}

struct IdleCase {
  const char* name;
  bool drawBetweenPolls;
  bool pauseBetweenPolls;
  bool blocks;  // whether the polls come to block on the host
};

// The virtual console's rule: an empty poll that follows another at the same game time.
constexpr int EmptyPollsBeforeBlocking = 2;

void PrintTo(const IdleCase& c, std::ostream* out) {
  *out << c.name;
}

class HostConsoleIdle : public testing::TestWithParam<IdleCase> {};

TEST_P(HostConsoleIdle, BlocksOnlyAfterEmptyPollsWithNoPauseBetween) {
  const IdleCase& c = GetParam();
  FrameBuffer screen;
  FakeHost host(screen);
  constexpr int Polls = 50;
  for (int i = 0; i < Polls; ++i) {
    if (c.drawBetweenPolls) Draw(screen);
    if (c.pauseBetweenPolls) host.Delay(1);
    const Nanoseconds before = host.clock;
    const std::size_t blocksBefore = host.blocks.size();
    EXPECT_FALSE(host.KeyPressed());
    const bool blocked = host.blocks.size() > blocksBefore;
    // The first poll of a run never blocks; after it an empty poll blocks for up to
    // LongestBlock when nothing arrives.
    if (i + 1 < EmptyPollsBeforeBlocking) {
      EXPECT_FALSE(blocked) << i;
    } else {
      EXPECT_EQ(blocked, c.blocks) << i;
    }
    if (blocked) {
      EXPECT_EQ(host.clock, before + HostConsole::LongestBlock) << i;
    }
  }
  if (!c.blocks) {
    EXPECT_EQ(host.clock, c.pauseBetweenPolls ? Polls * Ms : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Polls, HostConsoleIdle,
                         testing::Values(IdleCase{"NothingBetween", false, false, true},
                                         IdleCase{"DrawingBetween", true, false, true},
                                         IdleCase{"PauseBetween", false, true, false}),
                         [](const testing::TestParamInfo<IdleCase>& param) { return param.param.name; });

TEST(HostConsole, AnIdleBlockEndsWhenAKeyArrives) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.KeyAt(30 * Ms, Keystroke::Character(platform::EnterKey));
  int polls = 0;
  while (!host.KeyPressed())
    ++polls;
  // The poll that blocks is the one that finds the key.
  EXPECT_EQ(polls, EmptyPollsBeforeBlocking - 1);
  EXPECT_EQ(host.clock, 30 * Ms);
  EXPECT_EQ(host.blocks.size(), 1u);
}

TEST(HostConsole, APollingLoopWithoutADisplaySleeps) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.displayOpen = false;
  for (int i = 0; i < 10; ++i)
    host.KeyPressed();
  ASSERT_FALSE(host.blocks.empty());
  for (const Block& block : host.blocks)
    EXPECT_FALSE(block.onEvents);
}

TEST(HostConsole, PresentsAtMostOncePerIntervalAndNoDrawingWaitsLonger) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.wakeLateness = 65 * Us;
  host.presentCost = 500 * Us;
  std::vector<Nanoseconds> drawnAt;  // by version
  drawnAt.push_back(0);
  for (int i = 0; i < 1000; ++i) {
    Draw(screen);
    drawnAt.push_back(host.clock);
    host.Delay(1);
  }
  host.Delay(20);
  ASSERT_GE(host.presents.size(), 60u);
  for (std::size_t i = 1; i < host.presents.size(); ++i)
    EXPECT_GE(host.presents[i].time - host.presents[i - 1].time, PresentInterval) << i;
  // Every drawing is on the screen within an interval (and a wake-up's lateness).
  std::size_t next = 0;
  for (std::uint64_t version = 1; version < drawnAt.size(); ++version) {
    while (next < host.presents.size() && host.presents[next].version < version)
      ++next;
    ASSERT_LT(next, host.presents.size()) << version;
    EXPECT_LE(host.presents[next].time, drawnAt[version] + PresentInterval + host.wakeLateness) << version;
  }
  for (const Present& present : host.presents)
    EXPECT_FALSE(present.whole);
}

TEST(HostConsole, TheLastDrawingIsShownBeforeAKeyWaitBlocksForLong) {
  FrameBuffer screen;
  FakeHost host(screen);
  Draw(screen);
  host.Delay(1);  // presented at once: nothing was shown before
  ASSERT_EQ(host.presents.size(), 1u);
  Draw(screen);  // within the interval: not due yet
  host.KeyAt(10'000 * Ms, Keystroke::Character(platform::SpaceKey));
  host.ReadKey();
  ASSERT_EQ(host.presents.size(), 2u);
  EXPECT_EQ(host.presents[1].version, screen.Version());
  EXPECT_EQ(host.presents[1].time, PresentInterval);
}

TEST(HostConsole, ASlowPresentLeavesTheGameItsGapBeforeTheNext) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.presentCost = 13 * Ms;
  Draw(screen);
  host.Delay(1);  // presented at 0, done at 13 ms
  ASSERT_EQ(host.presents.size(), 1u);
  Draw(screen);
  host.Delay(30);
  ASSERT_EQ(host.presents.size(), 2u);
  EXPECT_EQ(host.presents[1].time, 17 * Ms);  // not at 15 ms
}

TEST(HostConsole, NothingIsPresentedWithoutAChangeOrADisplay) {
  FrameBuffer screen;
  FakeHost host(screen);
  for (int i = 0; i < 100; ++i)
    host.Delay(5);
  EXPECT_TRUE(host.presents.empty());
  host.displayOpen = false;
  Draw(screen);
  host.Delay(100);
  host.KeyAt(host.clock + 500 * Ms, Keystroke::Character('x'));
  host.ReadKey();
  EXPECT_TRUE(host.presents.empty());
}

TEST(HostConsole, RedisplayRequestsShowTheWholePictureAtTheNextChance) {
  FrameBuffer screen;
  FakeHost host(screen);
  ASSERT_TRUE(host.OpenDisplay());
  host.Delay(1);
  // The display's first picture, though nothing was drawn.
  ASSERT_EQ(host.presents.size(), 1u);
  EXPECT_TRUE(host.presents[0].whole);
  EXPECT_EQ(host.presents[0].time, 0);
  // An expose within the present interval is served at once, changed or not.
  host.arrivals.push_back({3 * Ms, std::nullopt, false, true});
  host.Delay(5);
  ASSERT_EQ(host.presents.size(), 2u);
  EXPECT_TRUE(host.presents[1].whole);
  EXPECT_EQ(host.presents[1].time, 3 * Ms);
  // It counts as a present: a drawing right after waits for the interval.
  Draw(screen);
  host.Delay(30);
  ASSERT_EQ(host.presents.size(), 3u);
  EXPECT_FALSE(host.presents[2].whole);
  EXPECT_EQ(host.presents[2].time, 3 * Ms + PresentInterval);
}

TEST(HostConsole, APictureTheHostCouldNotTakeIsOfferedAgain) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.showAnswers = {false, false};
  Draw(screen);
  host.Delay(40);
  ASSERT_EQ(host.presents.size(), 3u);
  EXPECT_FALSE(host.presents[0].taken);
  EXPECT_FALSE(host.presents[1].taken);
  EXPECT_TRUE(host.presents[2].taken);
  EXPECT_EQ(host.presents[1].time, PresentInterval);
  EXPECT_EQ(host.presents[2].time, 2 * PresentInterval);
  for (const Present& present : host.presents)
    EXPECT_EQ(present.version, screen.Version());
}

TEST(HostConsole, PresentObserverSeesWhenTheChangeWasFirstSeen) {
  FrameBuffer screen;
  FakeHost host(screen);
  host.presentCost = 2 * Ms;
  std::vector<platform::host::PresentTiming> timings;
  host.SetPresentObserver([&](const platform::host::PresentTiming& timing) { timings.push_back(timing); });
  Draw(screen);
  host.Delay(1);
  Draw(screen);
  host.clock += 1 * Ms;
  host.Delay(1);  // seen at 3 ms (after the first present's 2 ms), presented at 15 ms
  host.Delay(30);
  ASSERT_EQ(timings.size(), 2u);
  EXPECT_EQ(timings[0].changeSeen, 0);
  EXPECT_EQ(timings[0].started, 0);
  EXPECT_EQ(timings[0].finished, 2 * Ms);
  EXPECT_EQ(timings[1].changeSeen, 3 * Ms);
  EXPECT_EQ(timings[1].started, PresentInterval);
  EXPECT_EQ(timings[1].finished, PresentInterval + 2 * Ms);
}

// The real star field on the host console: 800 pauses of 3 ms take exactly 2.4 s despite
// late wake-ups, and the picture the host was last handed is the finished field.
TEST(HostConsole, TheStarFieldTakesItsPauseSum) {
  platform::Surface surface;
  FakeHost host(surface.Frame());
  host.wakeLateness = 80 * Us;
  host.presentCost = 300 * Us;
  platform::InstallPlatform(host, surface);
  std::int16_t driver = 0;
  std::int16_t mode = 0;
  platform::DetectGraph(driver, mode);
  platform::InitGraph(driver, mode, "");
  ASSERT_TRUE(platform::InstalledPlatform().graphicsInitialized);
  host.clock = 1000 * Ms;
  DrawStarField();
  EXPECT_GE(host.clock - 1000 * Ms, 2400 * Ms);
  EXPECT_LE(host.clock - 1000 * Ms, 2400 * Ms + host.wakeLateness + host.presentCost);
  // Presents throughout, about one per interval, the first of them whole (the display was
  // just opened).
  ASSERT_GE(host.presents.size(), 150u);
  EXPECT_LE(host.presents.size(), 2400 * Ms / PresentInterval + 1);
  EXPECT_TRUE(host.presents.front().whole);
  host.KeyAt(host.clock + 1 * Ms, Keystroke::Character('x'));
  platform::ReadKey();
  EXPECT_EQ(host.presents.back().version, surface.Frame().Version());
}

}  // namespace

namespace {

// A shared timeline that hands every key of this host straight back, with no other side and
// no delay: what the game gets is the host's own keys, stamped by the console's one rule.
// Its clock, the one both machines keep to, is `lead` ahead of a game that started at 0.
class LoopbackTimeline final : public platform::host::SharedTimeline {
 public:
  explicit LoopbackTimeline(Nanoseconds lead) : lead_(lead) {}

  std::vector<std::uint64_t> stamps;

  Nanoseconds DueAt(std::uint64_t time) const override { return static_cast<Nanoseconds>(time) * Ms - lead_; }
  std::uint64_t CompleteTo() const override { return ~0ull; }
  bool CatchingUp(Nanoseconds, std::uint64_t) const override { return false; }
  void TakeLocal(const platform::TimedInput& input) override {
    stamps.push_back(input.time);
    taken_.push_back(input);
  }
  void Serve(const Moment&, platform::InputTimeline& timeline) override {
    for (platform::TimedInput& input : taken_)
      timeline.Add(std::move(input));
    taken_.clear();
  }
  void ConsoleCalled(std::uint64_t, const FrameBuffer&) override {}
  Nanoseconds Waiting(const Moment&, bool, std::optional<Nanoseconds>) override {
    return std::numeric_limits<Nanoseconds>::max();
  }
  void WaitOver() override {}
  bool Stopped() const override { return false; }
  [[noreturn]] void Stop(std::uint64_t) override { throw ProgramEnded{-1}; }
  void GameEnds(int) override {}
  void HostEnds(int) override {}

 private:
  Nanoseconds lead_;
  std::vector<platform::TimedInput> taken_;
};

// Hears the game time of every input as it joins the timeline.
class Stamps final : public platform::InputTimeline::Observer {
 public:
  std::vector<std::uint64_t> times;
  void InputAdded(const platform::TimedInput& input) override { times.push_back(input.time); }
};

struct StampCase {
  const char* name;
  std::optional<Nanoseconds> sharedLead;  // none: the game alone
  // A key arrives while the game waits for one (at 1000 ms), then one in a pause of 100 ms
  // (at 1050 ms of it), then one between two polls with no pause between.
  std::vector<std::uint64_t> expected;
};

void PrintTo(const StampCase& c, std::ostream* out) {
  *out << c.name;
}

class HostConsoleStamps : public testing::TestWithParam<StampCase> {};

// One rule, alone or shared: waiting for a key, a key takes the time the clock would show
// had it gone on (the game's own since it last moved, or the one both machines keep to); in
// a pause, the pause's end; while the game runs, the next millisecond.
TEST_P(HostConsoleStamps, AKeyTakesItsTimeByWhatTheGameIsDoing) {
  FrameBuffer screen;
  FakeHost host(screen);
  Stamps stamps;
  host.SetTimelineObserver(&stamps);
  std::optional<LoopbackTimeline> shared;
  if (GetParam().sharedLead) {
    shared.emplace(*GetParam().sharedLead);
    host.Share(*shared, 0);
  }
  host.KeyAt(1000 * Ms, Keystroke::Character('a'));
  EXPECT_EQ(host.ReadKey(), 'a');
  const std::uint64_t waited = host.GameTime();
  host.KeyAt(host.clock + 50 * Ms, Keystroke::Character('b'));
  host.Delay(100);
  EXPECT_EQ(host.GameTime(), waited + 100);
  EXPECT_TRUE(host.KeyPressed());
  EXPECT_EQ(host.ReadKey(), 'b');
  host.KeyAt(host.clock, Keystroke::Character('c'));
  EXPECT_FALSE(host.KeyPressed()) << "due at the next millisecond, not at once";
  EXPECT_TRUE(host.KeyPressed()) << "the game only polls: the clock goes to the key";
  EXPECT_EQ(host.ReadKey(), 'c');
  EXPECT_EQ(stamps.times, GetParam().expected);
  if (shared) {
    EXPECT_EQ(shared->stamps, GetParam().expected) << "the shared timeline got them as stamped";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, HostConsoleStamps,
    testing::Values(StampCase{"Alone", std::nullopt, {1000, 1100, 1101}},
                    StampCase{"SharedWithItsClockAhead", 40 * Ms, {1040, 1140, 1141}},
                    StampCase{"SharedWithItsClockOnTime", 0, {1000, 1100, 1101}}),
    [](const testing::TestParamInfo<StampCase>& param) { return param.param.name; });

}  // namespace
