// Random play on the virtual console: a fixed set of seeds plays whole runs of the real
// game with every invariant checked; the checks catch a fault planted in the game state;
// a run's inputs, written as a runner script, replay it exactly.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/PlayConsole.h"
#include "tools/randomplay/RandomPlay.h"
#include "tools/randomplay/ScreenChecks.h"
#include "tools/runner/ScriptReader.h"

namespace {

using randomplay::RunEnding;
using randomplay::RunOptions;
using randomplay::RunReport;

// Between them these seeds play every screen, both match kinds at all three levels, every
// kind of victory, the shortest pause, floods beyond the key buffer, keys during the star
// field and the disc grid, Escape after a point, "KONIEC" and Ctrl-Break; and all quickly.
constexpr std::uint64_t FixedSeeds[] = {1, 6, 16, 86, 123, 158, 195, 215, 279};

std::string Describe(const RunReport& report) {
  return "seed " + std::to_string(report.seed) + ": " +
         (report.violation
              ? report.violation->message + " at " + std::to_string(report.violation->time) + " ms"
              : std::string("no violation"));
}

TEST(RandomPlayTest, FixedSeedsPlayWholeRunsWithoutViolations) {
  randomplay::PlayCounters seen;
  int koniec = 0;
  int ctrlBreak = 0;
  std::uint64_t dropped = 0;
  for (std::uint64_t seed : FixedSeeds) {
    RunOptions options;
    options.seed = seed;
    const RunReport report = randomplay::PlayOneRun(options);
    EXPECT_FALSE(report.violation) << Describe(report);
    seen.Add(report.counters);
    koniec += report.ending == RunEnding::Koniec;
    ctrlBreak += report.ending == RunEnding::CtrlBreak;
    dropped += report.keystrokesDropped;
  }
  // The seeds reach everything the checks are for.
  EXPECT_GT(seen.twoPlayerMatches, 0u);
  for (std::uint64_t matches : seen.computerMatches)
    EXPECT_GT(matches, 0u);
  for (std::uint64_t victories : seen.victories)
    EXPECT_GT(victories, 0u);
  EXPECT_GT(seen.escapesAfterPoints, 0u);
  EXPECT_GT(seen.titleScreens, std::size(FixedSeeds));  // back to the title after matches
  EXPECT_GT(seen.framesAtFloor, 0u);
  EXPECT_EQ(seen.lowestFrameDelay, 5);
  EXPECT_GT(seen.keysDuringStarField, 0u);
  EXPECT_GT(seen.keysDuringGrid, 0u);
  EXPECT_GT(dropped, 0u);  // floods beyond the key buffer
  EXPECT_GT(koniec, 0);
  EXPECT_GT(ctrlBreak, 0);
}

// A fault written into the game state in the middle of a rally is reported.
struct PlantedFault {
  const char* name;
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
  try {
    for (;;)
      platform::Delay(0);
  } catch (const randomplay::Violation& violation) {
    EXPECT_NE(violation.message.find("without the clock moving"), std::string::npos);
    return;
  }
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
    const runner::ScriptReading reading = runner::ParseScript(text.str(), "replay");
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
