/*
 * Runs the game program inside this process against a virtual console and turns the way it ended
 * into a report. A random run and a fixed timeline each build a surface, a console and an
 * invariant checker, attach the checker to the console, and then share RunChecked, which maps the
 * end of the program or a thrown exception to an ending. The objects refer to one another, so they
 * are created first, then attached, and the program starts last.
 */
#include "RandomPlay.h"

#include <exception>
#include <memory>

#include "CheckedTimelineConsole.h"
#include "InvariantChecker.h"
#include "PlayConsole.h"
#include "RandomPlayer.h"
#include "platform/Surface.h"
#include "programs/InProcessRun.h"

namespace randomplay {

// The seed is mixed so that neighbouring seeds start at unrelated times; the + 1 keeps seed 0 from
// giving plain 0. The remainder is a second of the day, so the result is at most 86,399,000 and
// fits 32 bits. Seed 0 gives second 83,060, returned as 83,060,000.
std::uint32_t ClockAtStartForSeed(std::uint64_t seed) {
  const std::uint64_t mixed = (seed + 1) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::uint32_t>((mixed >> 20) % (24ull * 3600ull)) * 1000u;
}

std::uint64_t ScreenHash(const platform::FrameBuffer& screen) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t pixel : screen.Data())
    hash = (hash ^ pixel) * 1099511628211ull;
  return hash;
}

namespace {

// Runs the program from its entry to its end and records how it ended.
void RunChecked(platform::VirtualConsole& console, platform::Surface& surface, InvariantChecker& checker,
                RunReport& report) {
  try {
    const programs::RunEnd end = programs::RunInProcess(console, surface);
    switch (end.cause) {
      case programs::RunEnd::Cause::Returned:
        // A plain return counts as a violation, because the program is expected to end through its
        // exit code.
        report.violation = Violation{"MainProgram returned", console.Now()};
        break;
      case programs::RunEnd::Cause::ProgramEnded:
        checker.CheckProgramEnd(end.exitCode);
        report.ending = end.exitCode == 0 ? RunEnding::Koniec : RunEnding::CtrlBreak;
        break;
      case programs::RunEnd::Cause::EndReached:
        report.ending = RunEnding::TimeLimit;
        break;
      case programs::RunEnd::Cause::WaitingForKey:
        report.ending = RunEnding::WaitingForKey;
        break;
    }
  } catch (const Violation& violation) {
    report.violation = violation;
  } catch (const std::exception& error) {
    report.violation = Violation{std::string("exception from the game: ") + error.what(), console.Now()};
  }
  // Some branches above set just the violation; this line makes the ending agree with it. What
  // follows runs for failed runs too, so their counters and time are reported.
  if (report.violation) report.ending = RunEnding::Violation;
  report.counters = checker.Counters();
  report.virtualTime = console.Now();
  report.screenHash = ScreenHash(surface.Frame());
}

}  // namespace

RunReport PlayOneRun(const RunOptions& options) {
  RunReport report;
  report.seed = options.seed;
  report.clockAtStart = ClockAtStartForSeed(options.seed);

  // The surface holds the whole screen: too big for the stack of a fuzzing thread.
  auto surface = std::make_unique<platform::Surface>();
  auto console = std::make_unique<PlayConsole>(report.clockAtStart, options.timeLimit, options.log);
  auto checker = std::make_unique<InvariantChecker>(*surface, *console);
  auto player = std::make_unique<RandomPlayer>(options.seed, *checker,
                                               PlayerOptions{options.mayEndProgram, options.timeLimit});
  console->Attach(*player, *checker);
  if (options.onClock) {
    console->SetClockObserver([&options](std::uint64_t, std::uint64_t to) { options.onClock(to); });
  }
  RunChecked(*console, *surface, *checker, report);
  // The player always plans input, so the game never waits for a key in vain.
  if (report.ending == RunEnding::WaitingForKey) {
    report.violation =
        Violation{"the game waits for a key where the player planned none", report.virtualTime};
    report.ending = RunEnding::Violation;
  }
  report.keystrokes = console->KeystrokesTyped();
  report.keystrokesDropped = console->KeystrokesDropped();
  return report;
}

RunReport CheckTimeline(const platform::VirtualTimeline& timeline) {
  RunReport report;
  report.clockAtStart = timeline.clockAtStart;
  auto surface = std::make_unique<platform::Surface>();
  auto console = std::make_unique<CheckedTimelineConsole>(timeline);
  auto checker = std::make_unique<InvariantChecker>(*surface, *console);
  console->Attach(*checker);
  RunChecked(*console, *surface, *checker, report);
  for (const platform::TimedInput& input : timeline.inputs) {
    // Inputs later than the end of the run were not delivered; stopping at the first one relies on
    // the list being in time order.
    if (input.time > report.virtualTime) break;
    report.keystrokes += input.keys.size();
  }
  return report;
}

}  // namespace randomplay
