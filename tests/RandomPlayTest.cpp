// Random play on the virtual console: a fixed set of seeds plays whole runs of the real
// game with every invariant checked; the checks catch a fault planted in the game state;
// a run's inputs, written as a runner script, replay it exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "platform/recording/ScriptReader.h"
#include "programs/InProcessRun.h"
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/PlayConsole.h"
#include "tools/randomplay/RandomPlay.h"
#include "tools/randomplay/ScreenChecks.h"

namespace {

using randomplay::RunEnding;
using randomplay::RunOptions;
using randomplay::RunReport;

// Between them these seeds play every screen, both match kinds at all three levels, every
// kind of victory, the shortest pause, floods beyond the key buffer, keys during the star
// field and the disc grid, Escape after a point, "KONIEC" and Ctrl-Break; and all quickly.
// When a change of the game or of the player changes their play, further seeds are played
// until everything is reached again.
constexpr std::uint64_t FixedSeeds[] = {1, 6, 16, 86, 123, 158, 195, 215, 279};
// Ctrl-Break, the rarest of the goals, ends about one run in thirty: a thousand runs reach
// every goal unless the game or the player has lost the way to one.
constexpr std::uint64_t FurtherSeeds = 1000;

std::string Describe(const RunReport& report) {
  return "seed " + std::to_string(report.seed) + ": " +
         (report.violation
              ? report.violation->message + " at " + std::to_string(report.violation->time) + " ms"
              : std::string("no violation"));
}

// What a set of runs has seen.
struct Coverage {
  randomplay::PlayCounters counters;
  std::uint64_t runs = 0;
  std::uint64_t koniec = 0;
  std::uint64_t ctrlBreak = 0;
  std::uint64_t dropped = 0;

  void Add(const RunReport& report) {
    counters.Add(report.counters);
    ++runs;
    koniec += report.ending == RunEnding::Koniec;
    ctrlBreak += report.ending == RunEnding::CtrlBreak;
    dropped += report.keystrokesDropped;
  }
};

// Everything the checks are for, each reached by some run.
struct CoverageGoal {
  const char* name;
  std::function<bool(const Coverage&)> reached;
};

template <class Counts>
bool NoneZero(const Counts& counts) {
  return std::all_of(std::begin(counts), std::end(counts), [](std::uint64_t count) { return count > 0; });
}

const CoverageGoal CoverageGoals[] = {
    {"a two-player match", [](const Coverage& c) { return c.counters.twoPlayerMatches > 0; }},
    {"computer matches at every level",
     [](const Coverage& c) { return NoneZero(c.counters.computerMatches); }},
    {"every kind of victory", [](const Coverage& c) { return NoneZero(c.counters.victories); }},
    {"Escape after a point", [](const Coverage& c) { return c.counters.escapesAfterPoints > 0; }},
    {"the title screen again after a match",
     [](const Coverage& c) { return c.counters.titleScreens > c.runs; }},
    {"frames at the shortest pause", [](const Coverage& c) { return c.counters.framesAtFloor > 0; }},
    {"keys during the star field", [](const Coverage& c) { return c.counters.keysDuringStarField > 0; }},
    {"keys during the disc grid", [](const Coverage& c) { return c.counters.keysDuringGrid > 0; }},
    {"a flood beyond the key buffer", [](const Coverage& c) { return c.dropped > 0; }},
    {"KONIEC", [](const Coverage& c) { return c.koniec > 0; }},
    {"Ctrl-Break", [](const Coverage& c) { return c.ctrlBreak > 0; }},
};

bool EveryGoalReached(const Coverage& coverage) {
  return std::all_of(std::begin(CoverageGoals), std::end(CoverageGoals),
                     [&](const CoverageGoal& goal) { return goal.reached(coverage); });
}

TEST(RandomPlayTest, SeedsPlayWholeRunsWithoutViolationsAndReachEverythingChecked) {
  Coverage seen;
  const auto play = [&](std::uint64_t seed) {
    RunOptions options;
    options.seed = seed;
    const RunReport report = randomplay::PlayOneRun(options);
    EXPECT_FALSE(report.violation) << Describe(report);
    seen.Add(report);
  };
  for (std::uint64_t seed : FixedSeeds)
    play(seed);
  std::uint64_t lastFurtherSeed = 0;
  for (std::uint64_t seed = 1; !EveryGoalReached(seen) && seed <= FurtherSeeds; ++seed) {
    if (std::find(std::begin(FixedSeeds), std::end(FixedSeeds), seed) != std::end(FixedSeeds)) continue;
    play(seed);
    lastFurtherSeed = seed;
  }
  if (lastFurtherSeed != 0) {
    std::cout << "The fixed seeds no longer reach everything; seeds 1 to " << lastFurtherSeed
              << " were played as well (worth a new set of fixed seeds).\n";
  }
  for (const CoverageGoal& goal : CoverageGoals) {
    EXPECT_TRUE(goal.reached(seen)) << "no run reached " << goal.name << " in " << seen.runs << " runs";
  }
  // Reached, and never passed: the pause stops at 5 ms.
  EXPECT_EQ(seen.counters.lowestFrameDelay, 5);
}

// A fault written into the game state in the middle of a rally is reported.
struct PlantedFault {
  const char* name;
  friend void PrintTo(const PlantedFault& test, std::ostream* out) { *out << test.name; }
  std::function<void()> plant;
  const char* reported;
};

// A fifth white point mark, drawn without the point.
void PlantFifthMark() {
  platform::FrameBuffer& screen = platform::InstalledPlatform().surface->Frame();
  const int x = court::LeftPointMarkX(5);
  const int y = court::PointMarkRow;
  for (int r = 1; r <= court::PointMarkRadius; ++r) {
    screen.Plot(x - r, y, platform::White);
    screen.Plot(x + r, y, platform::White);
    screen.Plot(x, y - r, platform::White);
    screen.Plot(x, y + r, platform::White);
  }
}

const PlantedFault PlantedFaults[] = {
    {"BallOffTheCourt", [] { Match.BallY = 275; }, "BallY"},
    {"BallOffItsGrid", [] { Match.BallX += 1; }, "BallX"},
    {"PaddleTooTall", [] { Match.RightPaddle.Y2 += 5; }, "Y2 is not Y1 + 50"},
    {"StopByteUntrue", [] { Match.LeftPaddleStop = AtTopStop; }, "stop byte"},
    {"PauseTooLong", [] { Match.FrameDelay = 300; }, "FrameDelay out of 5 to 205"},
    {"WinnerOutOfRange", [] { Match.Winner = 7; }, "Winner out of 0 to 3"},
    {"MarkWithoutPoint", PlantFifthMark, "the left side's point marks do not match LeftScore"},
    {"PointOutsideTheFrame", [] { Match.LeftScore += 1; },
     "RallyState does not tell whether this frame scored"},
};

class RandomPlayFaultTest : public testing::TestWithParam<PlantedFault> {};

TEST_P(RandomPlayFaultTest, IsReported) {
  bool planted = false;
  RunOptions options;
  options.seed = 3;
  options.mayEndProgram = false;  // a run that ends before the moment comes would plant nothing
  options.onClock = [&](std::uint64_t) {
    if (!planted && Match.RallyState == 0 && Match.BallX == 400 && Match.LeftPaddle.Y1 != 55) {
      GetParam().plant();
      planted = true;
    }
  };
  const RunReport report = randomplay::PlayOneRun(options);
  ASSERT_TRUE(planted);
  ASSERT_TRUE(report.violation);
  EXPECT_NE(report.violation->message.find(GetParam().reported), std::string::npos)
      << report.violation->message;
}

INSTANTIATE_TEST_SUITE_P(RandomPlay, RandomPlayFaultTest, testing::ValuesIn(PlantedFaults),
                         [](const testing::TestParamInfo<PlantedFault>& fault) { return fault.param.name; });

// A game that keeps calling the console without the clock moving is stopped and reported.
TEST(RandomPlayTest, ConsoleCallsWithoutProgressAreAHang) {
  struct Silent : randomplay::InputSource, randomplay::ConsoleEvents {
    void Plan(randomplay::InputPoint, std::uint64_t, std::optional<platform::TimedInput>&) override {}
    void OnPause(std::uint16_t) override {}
    void OnReadKey() override {}
    void OnEmptyPoll() override {}
    void OnInput(const platform::TimedInput&, std::size_t) override {}
  } silent;
  randomplay::PlayConsole console(0, 1000, nullptr);
  console.Attach(silent, silent);
  platform::Surface surface;
  platform::InstallPlatform(console, surface);
  // Bounded, so that a console that never stops the game fails the test instead of hanging it.
  constexpr std::uint64_t limit = randomplay::ClockProgress::CallsWithoutProgressLimit;
  std::uint64_t calls = 0;
  try {
    while (calls <= limit) {
      ++calls;
      platform::Delay(0);
    }
  } catch (const randomplay::Violation& violation) {
    EXPECT_NE(violation.message.find("without the clock moving"), std::string::npos);
    EXPECT_EQ(calls, limit + 1) << "stopped after another number of calls than the limit allows";
    return;
  }
  ADD_FAILURE() << "still running after " << calls << " calls without the clock moving";
}

// The inputs a run delivered, as a runner script, give the same run on the plain virtual
// console: same screen, same end, same time.
TEST(RandomPlayTest, RecordedInputsReplayExactlyAsARunnerScript) {
  for (std::uint64_t seed : {6u, 16u, 195u}) {
    randomplay::RecordedInputs inputs;
    RunOptions options;
    options.seed = seed;
    options.log = &inputs;
    const RunReport played = randomplay::PlayOneRun(options);
    ASSERT_FALSE(played.violation) << Describe(played);

    std::ostringstream text;
    randomplay::WriteClockLine(text, played.clockAtStart);
    for (const platform::TimedInput& input : inputs.Inputs())
      randomplay::WriteInputLines(text, input);
    randomplay::WriteScriptEnd(text, options.timeLimit, "");
    const platform::recording::ScriptReading reading = platform::recording::ParseScript(text.str(), "replay");
    ASSERT_FALSE(reading.error) << reading.error->line << ": " << reading.error->message;

    platform::VirtualConsole console(reading.script.timeline);
    auto surface = std::make_unique<platform::Surface>();
    const programs::RunEnd end = programs::RunInProcess(console, *surface);
    const std::optional<int> exitCode =
        end.cause == programs::RunEnd::Cause::ProgramEnded ? std::optional<int>(end.exitCode) : std::nullopt;
    EXPECT_EQ(console.Now(), played.virtualTime) << "seed " << seed;
    EXPECT_EQ(randomplay::ScreenHash(surface->Frame()), played.screenHash) << "seed " << seed;
    const std::optional<int> playedExit = played.ending == RunEnding::Koniec      ? std::optional<int>(0)
                                          : played.ending == RunEnding::CtrlBreak ? std::optional<int>(255)
                                                                                  : std::nullopt;
    EXPECT_EQ(exitCode, playedExit) << "seed " << seed;
  }
}

}  // namespace
