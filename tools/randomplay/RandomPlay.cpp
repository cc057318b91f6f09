#include "RandomPlay.h"

#include <exception>
#include <memory>

#include "InvariantChecker.h"
#include "RandomPlayer.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "shell/MainProgram.h"

namespace randomplay {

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

  ResetGameState();
  platform::InstallPlatform(*console, *surface);
  try {
    MainProgram();
    report.violation = Violation{"MainProgram returned", console->Now()};
  } catch (const platform::ProgramEnded& ended) {
    try {
      checker->CheckProgramEnd(ended.exitCode);
      report.ending = ended.exitCode == 0 ? RunEnding::Koniec : RunEnding::CtrlBreak;
    } catch (const Violation& violation) {
      report.violation = violation;
    }
  } catch (const platform::RunStopped& stopped) {
    report.ending = stopped.reason == platform::RunStopped::Reason::EndReached ? RunEnding::TimeLimit
                                                                               : RunEnding::WaitingForKey;
    if (stopped.reason == platform::RunStopped::Reason::WaitingForKey) {
      report.violation = Violation{"the game waits for a key where the player planned none", stopped.time};
    }
  } catch (const Violation& violation) {
    report.violation = violation;
  } catch (const std::exception& error) {
    report.violation = Violation{std::string("exception from the game: ") + error.what(), console->Now()};
  }
  if (report.violation) report.ending = RunEnding::Violation;
  report.counters = checker->Counters();
  report.keystrokes = console->KeystrokesTyped();
  report.keystrokesDropped = console->KeystrokesDropped();
  report.breaks = console->BreaksTyped();
  report.virtualTime = console->Now();
  report.screenHash = ScreenHash(surface->Screen());
  return report;
}

}  // namespace randomplay
