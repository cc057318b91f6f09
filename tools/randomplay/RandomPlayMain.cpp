// paletki-randomplay: plays seeded random runs of the real game on the virtual console and
// checks the game's invariants throughout.
//
//   paletki-randomplay [--runs N] [--seed FIRST] [--minutes M] [--failures DIR]
//   paletki-randomplay --virtual-hours H [--seed SEED] [--failures DIR]
//   paletki-randomplay --check SCRIPT
//
// The first form plays N runs (seeds FIRST, FIRST + 1, ...), each at most M virtual
// minutes. The second plays one run of H virtual hours that never ends the program, and
// reports the resident memory every virtual hour. A failing seed leaves a runner script in
// DIR that replays it: paletki-script DIR/seed-S.script. The third form runs a runner
// script with the same checks.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "InputLog.h"
#include "ProcessMemory.h"
#include "RandomPlay.h"
#include "platform/recording/ScriptFile.h"
#include "platform/recording/ScriptReader.h"
#include "programs/CommandLine.h"

namespace {

using randomplay::RunReport;

// Virtual milliseconds in an hour, 3,600,000. It multiplies the hours asked for into a time limit,
// and as a divisor under a double it turns virtual time back into fractional hours: 5,400,000 ms
// prints as 1.5 h.
constexpr std::uint64_t Hour = 3600ull * 1000ull;

// The command line's values, preset to their defaults. The help text in CommandLine repeats these
// defaults by hand, so a change here needs the same change there. Two fields also choose the form
// to run: a non-empty check selects the script check, otherwise virtualHours above 0 selects the
// single long run, otherwise many runs are played.
struct Arguments {
  std::uint64_t runs = 100;
  std::uint64_t firstSeed = 1;
  std::uint64_t minutes = 240;
  std::uint64_t virtualHours = 0;
  std::string failures = "randomplay-failures";
  std::string check;  // a runner script to run with the checks
};

// Describes the options and ties each to the field it fills. The --minutes handler keeps a
// reference to arguments, so the returned Program must not outlive the object passed in; main uses
// it within one expression.
programs::Program CommandLine(Arguments& arguments) {
  return {
      .name = "paletki-randomplay",
      .forms = {"[--runs N] [--seed FIRST] [--minutes M] [--failures DIR]",
                "--virtual-hours H [--seed SEED] [--failures DIR]", "--check SCRIPT"},
      .description =
          "Plays seeded random runs of the game on the virtual console and checks its invariants\n"
          "throughout; a failing seed leaves a script in DIR that replays it.",
      .options =
          {
              {"--runs", "N", "play N runs (100), seeds FIRST, FIRST + 1, ...",
               programs::StoresNumber(arguments.runs)},
              {"--seed", "FIRST", "the first run's seed (1)", programs::StoresNumber(arguments.firstSeed)},
              {"--minutes", "M", "end a run after M virtual minutes (240)",
               [&arguments](std::string_view value) {
                 // The number is stored first and tested after, so 0 makes the handler return
                 // false even though arguments.minutes already holds it. A limit of 0 minutes
                 // would give each run a time limit of 0 ms.
                 return programs::StoresNumber(arguments.minutes)(value) && arguments.minutes > 0;
               }},
              {"--virtual-hours", "H", "play one run of H virtual hours, the memory every hour",
               programs::StoresNumber(arguments.virtualHours)},
              {"--failures", "DIR", "where failing seeds leave their scripts (randomplay-failures)",
               programs::Stores(arguments.failures)},
              {"--check", "SCRIPT", "run a runner script with the same checks",
               programs::Stores(arguments.check)},
          },
      .operands = {},
  };
}

// Ends the process if the game stops making virtual progress: the hang that the console's
// own call count cannot see (a loop that calls nothing).
class Watchdog {
 public:
  // Wall-clock seconds, not virtual ones, that may pass without a call to Progress. A run normally
  // moves its virtual clock far more often than this.
  static constexpr int SecondsWithoutProgress = 120;
  Watchdog() : thread_([this] { Watch(); }) {}
  // The watcher looks at done_ only between sleeps, so the join can take up to about 250 ms.
  // Without the join, destroying a running std::thread would terminate the process.
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  // Called from the playing thread whenever the virtual clock moves. The watcher compares ticks_
  // and not the time, because a new run starts its clock over and could show a time already seen.
  // ticks_ goes up last, so a watcher that sees the new tick also sees a seed and time at least
  // that recent.
  void Progress(std::uint64_t seed, std::uint64_t now) {
    seed_ = seed;
    now_ = now;
    ++ticks_;
  }

 private:
  // Wakes four times a second so that the destructor is answered quickly, but compares ticks only
  // on every fourth wake. idleSeconds therefore counts quarter seconds: 480 wakes without a new
  // tick give 480 / 4 = 120 and end the process. Any new tick sets the count back to 0.
  void Watch() {
    std::uint64_t lastTicks = ticks_;
    int idleSeconds = 0;
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (++idleSeconds % 4 != 0) continue;
      if (ticks_ != lastTicks) {
        lastTicks = ticks_;
        idleSeconds = 0;
      } else if (idleSeconds / 4 >= SecondsWithoutProgress) {
        std::fprintf(stderr, "paletki-randomplay: seed %llu hangs at virtual time %llu ms\n",
                     static_cast<unsigned long long>(seed_.load()),
                     static_cast<unsigned long long>(now_.load()));
        // The playing thread is stuck and cannot be unwound, so the process ends at once, with no
        // destructors or exit handlers run beside it. Exit code 3 sets a hang apart from a
        // violation (1) and an unreadable script (2).
        std::_Exit(3);
      }
    }
  }

  // These are atomic because the playing thread writes them while the watcher reads them.
  std::atomic<bool> done_ = false;
  std::atomic<std::uint64_t> seed_ = 0;
  std::atomic<std::uint64_t> now_ = 0;
  std::atomic<std::uint64_t> ticks_ = 0;
  // Must stay the last member: members are initialized in the order of declaration, and the thread
  // starts reading the atomics above as soon as it is constructed.
  std::thread thread_;
};

// Seed 7 with the default directory gives randomplay-failures/seed-7.script. The name depends on
// the seed alone, so a later failure of the same seed overwrites the earlier script.
std::filesystem::path ScriptPath(const Arguments& arguments, std::uint64_t seed) {
  return std::filesystem::path(arguments.failures) / ("seed-" + std::to_string(seed) + ".script");
}

// Needs a report that holds a violation, as it reads it without a test. The lines start with # so
// that they stand in the script as remarks.
void WriteHeader(std::ostream& out, const RunReport& report) {
  out << "# paletki-randomplay seed " << report.seed << ": " << report.violation->message << '\n'
      << "# at virtual time " << report.violation->time << " ms\n";
}

// Also needs a report with a violation. It writes through std::cout while the summary uses
// std::printf; the two keep their order only while the standard streams stay synchronized with
// stdio, which is the default.
void ReportViolation(const RunReport& report, const std::filesystem::path& script) {
  std::cout << "seed " << report.seed << ": violation at " << report.violation->time
            << " ms: " << report.violation->message << "\n  replay: paletki-script " << script.string()
            << '\n';
}

// Prints the totals of one or more runs. endings is indexed by RunEnding, so its order must follow
// the enum; slot 4, Violation, is not printed, since violations come as their own argument. The
// casts make the arguments match %llu wherever std::uint64_t is a different type from unsigned
// long long.
void PrintSummary(std::uint64_t runs, std::uint64_t violations, std::uint64_t keystrokes,
                  std::uint64_t dropped, std::uint64_t virtualTime, const randomplay::PlayCounters& c,
                  const std::uint64_t endings[5], double wallSeconds) {
  std::printf("runs %llu, frames %llu, keys %llu, violations %llu\n", static_cast<unsigned long long>(runs),
              static_cast<unsigned long long>(c.frames), static_cast<unsigned long long>(keystrokes),
              static_cast<unsigned long long>(violations));
  std::printf("  key bytes read %llu, keystrokes dropped by the full key buffer %llu\n",
              static_cast<unsigned long long>(c.keyReads), static_cast<unsigned long long>(dropped));
  std::printf("  virtual time %.1f h, wall time %.1f s\n", static_cast<double>(virtualTime) / Hour,
              wallSeconds);
  std::printf(
      "  title screens %llu, level menus %llu; matches: two-player %llu, computer %llu/%llu/%llu (levels "
      "1/2/3)\n",
      static_cast<unsigned long long>(c.titleScreens), static_cast<unsigned long long>(c.levelMenus),
      static_cast<unsigned long long>(c.twoPlayerMatches),
      static_cast<unsigned long long>(c.computerMatches[0]),
      static_cast<unsigned long long>(c.computerMatches[1]),
      static_cast<unsigned long long>(c.computerMatches[2]));
  std::printf(
      "  rallies %llu, points %llu, Escape after a point %llu; victory screens: no winner %llu, "
      "left %llu, right %llu, computer %llu\n",
      static_cast<unsigned long long>(c.rallies), static_cast<unsigned long long>(c.points),
      static_cast<unsigned long long>(c.escapesAfterPoints), static_cast<unsigned long long>(c.victories[0]),
      static_cast<unsigned long long>(c.victories[1]), static_cast<unsigned long long>(c.victories[2]),
      static_cast<unsigned long long>(c.victories[3]));
  // PlayCounters starts the lowest delay at 1000 and the highest at 0, so "from 1000 to 0" means
  // that no frame delay was recorded. The 5 ms in the text is written by hand and must follow the
  // shortest pause that framesAtFloor counts.
  std::printf("  longest rally %llu hits; FrameDelay from %lld to %lld ms, %llu frames at 5 ms\n",
              static_cast<unsigned long long>(c.longestRallyHits), static_cast<long long>(c.lowestFrameDelay),
              static_cast<long long>(c.highestFrameDelay), static_cast<unsigned long long>(c.framesAtFloor));
  std::printf(
      "  keys typed during star fields %llu, during disc grids %llu; clipped pixels: star fields %llu, "
      "disc grids %llu\n",
      static_cast<unsigned long long>(c.keysDuringStarField),
      static_cast<unsigned long long>(c.keysDuringGrid),
      static_cast<unsigned long long>(c.clippedStarFieldPixels),
      static_cast<unsigned long long>(c.clippedGridPixels));
  std::printf("  run endings: KONIEC %llu, Ctrl-Break %llu, time limit %llu, waiting for a key %llu\n",
              static_cast<unsigned long long>(endings[0]), static_cast<unsigned long long>(endings[1]),
              static_cast<unsigned long long>(endings[2]), static_cast<unsigned long long>(endings[3]));
}

// Plays the seeds one after another and adds up their figures. A run's inputs stay in memory until
// it ends and reach a file only if it broke an invariant, so passing runs leave nothing on disk.
// The result is 0 without violations, else 1; with --runs 0 nothing is played and the result is 0.
int PlayManyRuns(const Arguments& arguments, Watchdog& watchdog) {
  const auto start = std::chrono::steady_clock::now();
  randomplay::PlayCounters totals;
  std::uint64_t violations = 0, keystrokes = 0, dropped = 0, virtualTime = 0;
  std::uint64_t endings[5] = {};
  for (std::uint64_t n = 0; n < arguments.runs; ++n) {
    const std::uint64_t seed = arguments.firstSeed + n;
    // Made anew for each seed, so that a failure script holds the inputs of its own run alone.
    randomplay::RecordedInputs inputs;
    randomplay::RunOptions options;
    options.seed = seed;
    // Minutes to virtual milliseconds: the default 240 gives 14,400,000, which is four hours.
    options.timeLimit = arguments.minutes * 60000;
    options.log = &inputs;
    options.onClock = [&watchdog, seed](std::uint64_t now) { watchdog.Progress(seed, now); };
    const RunReport report = randomplay::PlayOneRun(options);
    totals.Add(report.counters);
    keystrokes += report.keystrokes;
    dropped += report.keystrokesDropped;
    virtualTime += report.virtualTime;
    ++endings[static_cast<int>(report.ending)];
    // The totals above are taken before this test, so a run cut short by a violation still counts
    // in the summary.
    if (!report.violation) continue;
    ++violations;
    std::filesystem::create_directories(arguments.failures);
    const std::filesystem::path script = ScriptPath(arguments, seed);
    std::ofstream out(script);
    WriteHeader(out, report);
    // The replay must start at the same time of day as the run did, so the clock goes in before
    // the inputs.
    randomplay::WriteClockLine(out, report.clockAtStart);
    for (const platform::TimedInput& input : inputs.Inputs())
      randomplay::WriteInputLines(out, input);
    // The script ends at the moment of the violation and names a picture for it, such as
    // seed-7.png.
    randomplay::WriteScriptEnd(out, report.violation->time, "seed-" + std::to_string(seed) + ".png");
    ReportViolation(report, script);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PrintSummary(arguments.runs, violations, keystrokes, dropped, virtualTime, totals, endings, wall);
  return violations == 0 ? 0 : 1;
}

// One run that never ends the program; its inputs go straight to a script file, so that
// the tool itself keeps nothing that grows with the run.
int PlayOneLongRun(const Arguments& arguments, Watchdog& watchdog) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t seed = arguments.firstSeed;
  std::filesystem::create_directories(arguments.failures);
  const std::filesystem::path script = ScriptPath(arguments, seed);
  std::ofstream out(script);
  // The starting clock is worked out from the seed here because the log needs it before the run,
  // while report.clockAtStart is known only afterwards.
  randomplay::ScriptLinesLog log(out, randomplay::ClockAtStartForSeed(seed));

  // The next virtual hour to report. It starts at 0, so the first clock call prints a baseline to
  // compare later hours with.
  std::uint64_t nextHour = 0;
  randomplay::RunOptions options;
  options.seed = seed;
  options.timeLimit = arguments.virtualHours * Hour;
  options.mayEndProgram = false;
  options.log = &log;
  options.onClock = [&](std::uint64_t now) {
    watchdog.Progress(seed, now);
    // A loop and not a single test, since one long pause can carry the clock over several hours;
    // each of them then gets its line. With H = 2, a jump from 0.5 h to 2 h prints hours 1 and 2,
    // and the second condition then stops further lines.
    while (now >= nextHour * Hour && nextHour <= arguments.virtualHours) {
      const randomplay::ResidentMemory memory = randomplay::ReadResidentMemory();
      std::printf("virtual hour %2llu: resident %llu kB, peak %llu kB\n",
                  static_cast<unsigned long long>(nextHour),
                  static_cast<unsigned long long>(memory.currentKilobytes),
                  static_cast<unsigned long long>(memory.peakKilobytes));
      // Shows each hour as it passes even when stdout goes to a file, and keeps the lines already
      // printed if the watchdog ends the process.
      std::fflush(stdout);
      ++nextHour;
    }
  };
  const RunReport report = randomplay::PlayOneRun(options);
  const randomplay::ResidentMemory memory = randomplay::ReadResidentMemory();
  std::printf("end at %.2f virtual hours: resident %llu kB, peak %llu kB\n",
              static_cast<double>(report.virtualTime) / Hour,
              static_cast<unsigned long long>(memory.currentKilobytes),
              static_cast<unsigned long long>(memory.peakKilobytes));
  std::uint64_t endings[5] = {};
  ++endings[static_cast<int>(report.ending)];
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (report.violation) {
    // The inputs are already in the file, so the violation's message goes after them as a remark
    // and not in a header at the top.
    randomplay::WriteScriptEnd(out, report.violation->time, "seed-" + std::to_string(seed) + ".png");
    out << "# " << report.violation->message << '\n';
    ReportViolation(report, script);
  } else {
    // Without a violation the script has no use. It is closed first because some systems refuse to
    // remove an open file.
    out.close();
    std::filesystem::remove(script);
  }
  PrintSummary(1, report.violation ? 1 : 0, report.keystrokes, report.keystrokesDropped, report.virtualTime,
               report.counters, endings, wall);
  return report.violation ? 1 : 0;
}

// A runner script, with every check of random play.
int CheckScript(const std::string& path) {
  const auto file = platform::recording::ReadScriptFile(path);
  if (const auto* problem = std::get_if<platform::recording::ScriptFileProblem>(&file)) {
    std::cerr << path << ": cannot read the script: " << problem->message << '\n';
    return 2;
  }
  const platform::recording::ScriptReading reading =
      platform::recording::ParseScript(std::get<std::string>(file), path);
  if (reading.error) {
    std::cerr << platform::recording::DescribeError(*reading.error, path) << '\n';
    return 2;
  }
  const RunReport report = randomplay::CheckTimeline(reading.script.timeline);
  std::uint64_t endings[5] = {};
  ++endings[static_cast<int>(report.ending)];
  if (report.violation) {
    std::cout << path << ": violation at " << report.violation->time << " ms: " << report.violation->message
              << '\n';
  }
  // The two literal zeros fill the places of dropped keystrokes and wall time, so those figures
  // read 0 here whatever the script did.
  PrintSummary(1, report.violation ? 1 : 0, report.keystrokes, 0, report.virtualTime, report.counters,
               endings, 0);
  return report.violation ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  const std::vector<std::string> words(argv + 1, argv + argc);
  // A value here means the command line has settled the outcome, and nothing is played.
  if (const auto exitCode = programs::ReadCommandLine(CommandLine(arguments), words, std::cout, std::cerr))
    return *exitCode;
  // Comes before the other forms, so --check wins when --virtual-hours is given too, and before
  // the watchdog, whose thread is then not started.
  if (!arguments.check.empty()) return CheckScript(arguments.check);
  Watchdog watchdog;
  return arguments.virtualHours > 0 ? PlayOneLongRun(arguments, watchdog) : PlayManyRuns(arguments, watchdog);
}
