// paletki-state-bench [--keeps N] [--restores N] [--frame MS] SCRIPT: what keeping and
// restoring a whole game state costs on the desktop when the game runs in a process of its
// own on the virtual console and a state is a forked copy of that process (ForkedKeep.h).
// The script's longest stretch of rally frames (of MS ms each, with --frame) is found
// first; N states (50 unless given) are kept across it, each restored N times (10 unless
// given). Prints the figures, median and worst.
// paletki-state-bench --random-play SEED MINUTES: a rally to measure, as a script.
// A benchmark, not a test: nothing fails on a slow machine. But a restored copy whose
// pictures are not the uninterrupted run's, a fork or wait that fails, or a copy that
// gives up is no measurement: it is named and the program exits with 1.
#include <poll.h>
#include <sys/prctl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/state/BenchPipes.h"
#include "bench/state/Clocks.h"
#include "bench/state/CopyFloor.h"
#include "bench/state/GameProbe.h"
#include "bench/state/ProcessMemory.h"
#include "bench/state/RandomPlayScript.h"
#include "bench/state/SharedFigures.h"
#include "bench/state/Summary.h"
#include "platform/recording/ScriptFile.h"

namespace state_bench {

namespace {

// Far beyond any step of the benchmark (each takes milliseconds): a copy that says nothing
// for this long is stuck.
constexpr int ReportTimeoutMilliseconds = 30'000;
constexpr int Copies = 200;

class Conductor {
 public:
  explicit Conductor(const platform::recording::Script& script) : script_(script) {}

  [[noreturn]] void Fail(const std::string& why) {
    std::cerr << "paletki-state-bench: " << why;
    if (Shared().problem[0] != '\0') std::cerr << ": " << Shared().problem;
    std::cerr << "\n";
    // Every copy of the game is in the process group of the process it came from.
    for (const pid_t group : groups_)
      kill(-group, SIGKILL);
    while (wait(nullptr) > 0) {
    }
    std::exit(1);
  }

  // A process of its own playing the game in `role`, in a process group of its own.
  pid_t Spawn(GameRole role, KeepKind kind, std::uint64_t keepAt, BenchPipes& pipes) {
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) Fail(std::string("fork of a game: ") + std::strerror(errno));
    if (child == 0) {
      setpgid(0, 0);
      CloseConductorEnds(pipes);
      PlayGame(script_, role, kind, keepAt, pipes);
    }
    setpgid(child, child);
    groups_.push_back(child);
    return child;
  }

  void AwaitExit(pid_t process, const std::string& what) {
    int status = 0;
    if (waitpid(process, &status, 0) != process) Fail("waitpid of " + what + ": " + std::strerror(errno));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(what + " ended with " + Describe(status));
  }

  Report Next(const BenchPipes& pipes, const std::string& waitingFor) {
    pollfd ready{pipes.report.read, POLLIN, 0};
    int got = 0;
    do {
      got = poll(&ready, 1, ReportTimeoutMilliseconds);
    } while (got < 0 && errno == EINTR);
    if (got == 0) Fail("no word from the game in 30 s, waiting for " + waitingFor);
    Report report;
    if (got < 0 || !ReadWhole(pipes.report.read, &report, sizeof report))
      Fail("the report pipe closed, waiting for " + waitingFor);
    if (report.moment == Moment::GaveUp) Fail("a copy of the game gave up");
    return report;
  }

  static std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
  }

 private:
  const platform::recording::Script& script_;
  std::vector<pid_t> groups_;
};

// The figures of every keep and restore, in the table's units, in the order first taken.
struct Samples {
  std::vector<std::pair<std::string, std::vector<double>>> byFigure;
  std::vector<int> frameDelays;
  std::vector<double>& Of(const std::string& figure) {
    for (auto& [name, values] : byFigure) {
      if (name == figure) return values;
    }
    return byFigure.emplace_back(figure, std::vector<double>()).second;
  }
  void Add(const std::string& figure, double value) { Of(figure).push_back(value); }
};

constexpr double Microseconds = 1e3;  // nanoseconds in one
constexpr double Kibibytes = 1024;
constexpr const char* PrivateWritableFigure = "private writable memory of the game's process (KiB)";

void AddForward(Samples& samples, const std::string& copy, const PlayForward& forward) {
  for (std::size_t mark = 0; mark < std::size(ForwardMarks); ++mark) {
    const std::string played = std::to_string(ForwardMarks[mark]) + " ms";
    samples.Add("play on " + played + ", " + copy + ": CPU (us)",
                static_cast<double>(forward.cpuNanoseconds[mark]) / Microseconds);
    samples.Add("play on " + played + ", " + copy + ": minor page faults",
                static_cast<double>(forward.minorFaults[mark]));
  }
}

// One state kept at the first clock move from keepAt, and restored `restores` times.
void KeepAndRestore(Conductor& conductor, KeepKind kind, std::uint64_t keepAt, int restores,
                    Samples& samples) {
  SharedFigures& shared = Shared();
  shared.referenceFrames = 0;
  shared.plain = {};
  shared.running = {};
  BenchPipes pipes;
  if (!OpenPipes(pipes)) conductor.Fail(std::string("pipe: ") + std::strerror(errno));

  conductor.AwaitExit(conductor.Spawn(GameRole::Reference, kind, keepAt, pipes), "the uninterrupted run");
  if (shared.referenceFrames == 0) conductor.Fail("the uninterrupted run recorded no picture");
  const bool timing = kind == KeepKind::Timing;
  if (timing) {
    conductor.AwaitExit(conductor.Spawn(GameRole::Plain, kind, keepAt, pipes), "the plain run");
    if (shared.plain.framesCompared == 0) conductor.Fail("the plain run compared no picture");
    AddForward(samples, "plain run", shared.plain);
  } else {
    samples.Add(PrivateWritableFigure, static_cast<double>(shared.privateWritableBytes) / Kibibytes);
    samples.frameDelays.push_back(shared.frameDelay);
  }

  const pid_t running = conductor.Spawn(GameRole::Kept, kind, keepAt, pipes);
  CloseGameEnds(pipes);
  pid_t kept = 0;
  bool pausedAtKeep = timing;  // a timed running copy never pauses
  while (kept == 0 || !pausedAtKeep) {
    const Report report = conductor.Next(pipes, "the keep");
    if (report.moment == Moment::Parked)
      kept = report.process;
    else if (report.moment == Moment::Paused && report.value == 0 && !timing)
      pausedAtKeep = true;
    else
      conductor.Fail("an unexpected report at the keep");
  }
  samples.Add("keep: fork() in the running game (us)",
              static_cast<double>(shared.forkReturnedAt - shared.keepStartedAt) / Microseconds);
  samples.Add("keep: fork() until the kept copy is parked (us)",
              static_cast<double>(shared.parkedAt - shared.keepStartedAt) / Microseconds);
  for (const std::uint64_t pause : RunningCopyPauses) {
    if (timing) break;
    if (pause > 0) {
      const Report report = conductor.Next(pipes, "the running copy's pause");
      if (report.moment != Moment::Paused || static_cast<std::uint64_t>(report.value) != pause)
        conductor.Fail("the running copy paused out of turn");
    }
    const auto dirty = PrivateDirtyBytes(kept);
    if (!dirty) conductor.Fail("no smaps_rollup of the kept copy");
    samples.Add("kept state: private dirty, running copy " + std::to_string(pause) + " ms on (KiB)",
                static_cast<double>(*dirty) / Kibibytes);
    const char go = 1;
    if (!WriteWhole(pipes.go.write, &go, 1)) conductor.Fail("the running copy is gone");
  }
  conductor.AwaitExit(running, "the running copy");
  if (shared.running.framesCompared == 0) conductor.Fail("the running copy compared no picture");
  if (timing) AddForward(samples, "running copy after a keep", shared.running);

  for (int restore = 0; restore < restores; ++restore) {
    RestoreFigures& figures = shared.restores[restore];
    figures = {};
    figures.wokenAt = SteadyNow();
    const WakeCommand command{restore};
    if (!WriteWhole(pipes.wake.write, &command, sizeof command)) conductor.Fail("the kept copy is gone");
    const Report report = conductor.Next(pipes, "a restore");
    if (report.moment != Moment::Restored) conductor.Fail("an unexpected report at a restore");
    if (!WIFEXITED(report.value) || WEXITSTATUS(report.value) != 0)
      conductor.Fail("a restored copy ended with " + Conductor::Describe(report.value));
    if (figures.forward.framesCompared < (timing ? 1u : 2u))
      conductor.Fail("a restored copy compared no picture it played");
    samples.Add("restore: wake until the woken copy runs the game (us)",
                static_cast<double>(figures.runsAt - figures.wokenAt) / Microseconds);
    if (timing) AddForward(samples, "restored copy", figures.forward);
  }
  const WakeCommand end{EndRestores};
  if (!WriteWhole(pipes.wake.write, &end, sizeof end)) conductor.Fail("the kept copy is gone");
  // The running copy has ended, so the kept copy is this process's child now (the subreaper).
  conductor.AwaitExit(kept, "the kept copy");
  CloseConductorEnds(pipes);
}

std::string MachineConditions() {
  std::ostringstream text;
  const std::time_t now = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::ifstream loadFile("/proc/loadavg");
  std::string load;
  loadFile >> load;
  utsname system{};
  uname(&system);
  text << date << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores, Linux " << system.release
       << ", load average " << load;
  return text.str();
}

void PrintRow(const std::string& figure, const Summary& summary) {
  std::printf("| %-66s | %10.1f | %10.1f | %7zu |\n", figure.c_str(), summary.median, summary.worst,
              summary.samples);
}

struct Arguments {
  std::string script;
  int keeps = 50;
  int restores = 10;
  int frame = 0;
  std::optional<std::uint64_t> randomPlaySeed;
  std::uint64_t randomPlayMinutes = 10;
};

std::optional<Arguments> ReadArguments(int argc, char** argv) {
  Arguments arguments;
  const auto number = [&](int& at, long long least, long long most) -> std::optional<long long> {
    if (++at >= argc) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(argv[at], &end, 10);
    if (*end != '\0' || value < least || value > most) return std::nullopt;
    return value;
  };
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    std::optional<long long> value;
    if (argument == "--keeps" && (value = number(at, 1, 1000)))
      arguments.keeps = static_cast<int>(*value);
    else if (argument == "--restores" && (value = number(at, 1, MostRestores)))
      arguments.restores = static_cast<int>(*value);
    else if (argument == "--frame" && (value = number(at, 5, 205)))
      arguments.frame = static_cast<int>(*value);
    else if (argument == "--random-play" && (value = number(at, 0, 1LL << 62))) {
      arguments.randomPlaySeed = static_cast<std::uint64_t>(*value);
      if (!(value = number(at, 1, 24 * 60))) return std::nullopt;
      arguments.randomPlayMinutes = static_cast<std::uint64_t>(*value);
    } else if (arguments.script.empty() && !argument.starts_with("--"))
      arguments.script = argument;
    else
      return std::nullopt;
  }
  if (arguments.script.empty() == !arguments.randomPlaySeed) return std::nullopt;
  return arguments;
}

}  // namespace

int Run(int argc, char** argv) {
  const auto arguments = ReadArguments(argc, argv);
  if (!arguments) {
    std::cerr << "usage: paletki-state-bench [--keeps N] [--restores N] [--frame MS] SCRIPT\n"
                 "       paletki-state-bench --random-play SEED MINUTES > SCRIPT\n";
    return 2;
  }
  if (arguments->randomPlaySeed)
    return WriteRandomPlayScript(*arguments->randomPlaySeed, arguments->randomPlayMinutes, std::cout,
                                 std::cerr)
               ? 0
               : 1;
  const int keeps = arguments->keeps;
  const int restores = arguments->restores;
  const auto script = platform::recording::LoadScript(arguments->script, std::cerr);
  if (!script) return 1;
  // The kept copy outlives the running copy, its parent: this process reaps it then.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    std::perror("paletki-state-bench: prctl(PR_SET_CHILD_SUBREAPER)");
    return 1;
  }
  Shared().wantedFrame = static_cast<std::int16_t>(arguments->frame);
  Conductor conductor(*script);

  BenchPipes scoutPipes;
  if (!OpenPipes(scoutPipes)) conductor.Fail(std::string("pipe: ") + std::strerror(errno));
  conductor.AwaitExit(conductor.Spawn(GameRole::Scout, KeepKind::Memory, 0, scoutPipes), "the scouting run");
  CloseConductorEnds(scoutPipes);
  CloseGameEnds(scoutPipes);
  const RallyStretch rally = Shared().rally;
  // Every keep with a second of rally after it, for the running copy's figures.
  const std::uint64_t first = rally.start + 200;
  const std::uint64_t last = rally.end > RunningCopyPlays + 300 ? rally.end - RunningCopyPlays - 100 : 0;
  if (last <= first)
    conductor.Fail("the script's longest rally is too short (" + std::to_string(rally.end - rally.start) +
                   " ms)");

  Samples samples;
  for (int keep = 0; keep < keeps; ++keep) {
    const std::uint64_t keepAt = keeps == 1 ? first
                                            : first + (last - first) * static_cast<std::uint64_t>(keep) /
                                                          static_cast<std::uint64_t>(keeps - 1);
    // Every other keep for the memory, the others for the CPU.
    KeepAndRestore(conductor, keep % 2 == 0 ? KeepKind::Memory : KeepKind::Timing, keepAt, restores, samples);
  }
  const double writable = Summarize(samples.Of(PrivateWritableFigure)).median;
  const CopyTimes copies = MeasureCopies(static_cast<std::size_t>(writable * Kibibytes), Copies);
  for (const double time : copies.intoKeptBuffer)
    samples.Add("memcpy of the private writable bytes, into a buffer used before (us)", time / Microseconds);
  for (const double time : copies.intoFreshPages)
    samples.Add("memcpy of the private writable bytes, into fresh pages (us)", time / Microseconds);

  int shortest = samples.frameDelays.front(), longest = shortest;
  for (const int delay : samples.frameDelays) {
    shortest = std::min(shortest, delay);
    longest = std::max(longest, delay);
  }
  std::printf("%s\n", MachineConditions().c_str());
  std::printf(
      "%s: rally frames from %llu to %llu ms (%u frames of %d to %d ms); %d keeps from %llu to %llu ms "
      "(frames of %d to %d ms there), %d restores each\n\n",
      script->name.c_str(), static_cast<unsigned long long>(rally.start),
      static_cast<unsigned long long>(rally.end), rally.frames, rally.shortestFrame, rally.longestFrame,
      keeps, static_cast<unsigned long long>(first), static_cast<unsigned long long>(last), shortest, longest,
      restores);
  std::printf("| %-66s | %10s | %10s | %7s |\n", "figure", "median", "worst", "samples");
  std::printf("|%s|%s|%s|%s|\n", std::string(68, '-').c_str(), std::string(12, '-').c_str(),
              std::string(12, '-').c_str(), std::string(9, '-').c_str());
  for (const auto& [figure, values] : samples.byFigure)
    PrintRow(figure, Summarize(values));
  return 0;
}

}  // namespace state_bench

int main(int argc, char** argv) {
  return state_bench::Run(argc, argv);
}
