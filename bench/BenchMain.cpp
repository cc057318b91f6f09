// paletki-bench: runs every probe of the live host in a process of its own, in a real
// window on the current display, and prints each figure beside its target.
// paletki-bench PROBE [--integer-scale] runs a single probe and prints its raw "name value"
// lines.
// paletki-bench screen [--header]: the picture's figures on the current display's screen,
// filled and whole-factor, as two rows of a table (with its header first).
// paletki-bench picture-figures FILE.png: the same picture figures of a screenshot of the
// title screen (the web version's, say).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "PictureFigures.h"
#include "Probes.h"
#include "ScreenWatch.h"
#include "StartUpTiming.h"
#include "TitlePicture.h"
#include "platform/posix/MonotonicClock.h"

extern char** environ;

namespace {

using Figures = std::map<std::string, double>;

// What makes this run's figures unsound (a probe that failed, a figure beyond reason), one
// line each: the run then says so and exits with 1, whatever its table shows.
std::vector<std::string> problems;

void Problem(std::string what) {
  std::fprintf(stderr, "paletki-bench: %s\n", what.c_str());
  problems.push_back(std::move(what));
}

// An animation cannot end before its pauses have passed, nor a frame before its pause.
void CheckRatios(const Figures& figures) {
  for (const char* name :
       {"star_field_ratio", "victory_grid_ratio", "rally_50ms_period_ratio", "rally_30ms_period_ratio"}) {
    const auto found = figures.find(name);
    if (found != figures.end() && !(found->second >= 0.99)) {
      Problem(std::string(name) + " is " + std::to_string(found->second) + ": the pauses were not kept");
    }
  }
}

// Runs `paletki-bench probe [option]` and gathers the figures it prints.
Figures RunChild(const std::string& probe, const char* option = nullptr) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::string self = "/proc/self/exe";
  std::vector<char*> arguments{self.data(), const_cast<char*>(probe.c_str())};
  if (option) arguments.push_back(const_cast<char*>(option));
  arguments.push_back(nullptr);
  pid_t child = 0;
  const auto spawned = platform::posix::MonotonicNow();
  const int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, got);
  close(pipeEnds[0]);
  if (failed != 0) {
    Problem("cannot start the probe " + probe);
    return {};
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Problem("the probe " + probe + " failed (" +
            (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                               : "signal " + std::to_string(WTERMSIG(status))) +
            ")");
  }

  Figures figures;
  std::istringstream lines(output);
  std::string name;
  double value = 0;
  while (lines >> name >> value)
    figures[name] = value;
  if (figures.count("first_title_present_ns")) {
    figures["start_up_ms"] = (figures["first_title_present_ns"] - static_cast<double>(spawned)) / 1e6;
  }
  return figures;
}

constexpr std::chrono::milliseconds SettleTime{300};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Ten start-ups seen by the game's own present and ten seen from outside, on the display as
// it is now (with or without a window manager); the medians, named with the suffix.
void MeasureStartUps(Figures& figures, const std::string& suffix) {
  std::vector<double> presented;
  std::vector<double> seen;
  std::fprintf(stderr, "running start-up x10 and the game's start-up seen from outside x10...\n");
  // The game itself, built beside the benchmark.
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "paletki").string();
  for (int i = 0; i < 10; ++i) {
    const Figures got = RunChild("start-up");
    if (got.count("start_up_ms")) presented.push_back(got.at("start_up_ms"));
    // The X server finishes with the last program's window before the next one starts:
    // back to back, each start-up would also pay for its predecessor's end.
    std::this_thread::sleep_for(SettleTime);
    if (const auto outside = bench::StartUpSeenFromOutside(program)) seen.push_back(*outside);
    std::this_thread::sleep_for(SettleTime);
  }
  if (std::getenv("PALETKI_BENCH_DETAIL")) {
    for (const auto& [what, values] : {std::pair{"present", presented}, {"outside", seen}}) {
      std::fprintf(stderr, "start-up%s, %s (ms):", suffix.c_str(), what);
      for (const double value : values)
        std::fprintf(stderr, " %.1f", value);
      std::fprintf(stderr, "\n");
    }
  }
  if (!presented.empty()) figures["start_up" + suffix + "_median_ms"] = Median(presented);
  if (!seen.empty()) figures["start_up_outside" + suffix + "_median_ms"] = Median(seen);
}

struct Row {
  const char* figure;
  const char* name;
  const char* target;
  double limit;
  double scale;  // shown value = figure * scale
  const char* unit;
};

// The picture figures on the current screen, filled and whole-factor: share of the
// limiting side and widest blur, and the pacing and CPU figures that the scaling may cost.
int MeasureScreen(bool header) {
  if (header) {
    std::printf(
        "| screen      | scaling | share of the limiting side | widest blur | star field | disc grid "
        "| rally 50 ms period | CPU, rally | CPU, disc grid |\n");
    std::printf(
        "|-------------|---------|----------------------------|-------------|------------|-----------"
        "|--------------------|------------|----------------|\n");
    std::printf(
        "| target      |         | >= 99 %%                    | <= 1 px     | <= 1.01    | <= 1.01   "
        "| <= 1.01            | <= 10 %%    | <= 10 %%        |\n");
  }
  const auto watch = bench::ScreenWatch::Open();
  if (!watch) {
    std::fprintf(stderr, "paletki-bench: no display\n");
    return 1;
  }
  const bench::Screenshot empty = watch->Capture();
  bool complete = true;
  for (const char* option : {static_cast<const char*>(nullptr), "--integer-scale"}) {
    Figures figures;
    for (const char* probe : {"picture", "star-field", "victory-grid", "short-rally"}) {
      std::fprintf(stderr, "running %s%s%s on %d x %d...\n", probe, option ? " " : "", option ? option : "",
                   empty.width, empty.height);
      const Figures got = RunChild(probe, option);
      figures.insert(got.begin(), got.end());
      std::this_thread::sleep_for(SettleTime);
    }
    const auto value = [&figures, &complete](const char* name, double scale, const char* format) {
      const auto found = figures.find(name);
      char text[32];
      if (found == figures.end()) {
        complete = false;
        return std::string("(none)");
      }
      std::snprintf(text, sizeof text, format, found->second * scale);
      return std::string(text);
    };
    char screen[16];
    std::snprintf(screen, sizeof screen, "%d x %d", empty.width, empty.height);
    std::printf("| %-11s | %-7s | %26s | %11s | %10s | %9s | %18s | %10s | %14s |\n", screen,
                option ? "whole" : "fill", value("picture_share", 100, "%.2f %%").c_str(),
                value("picture_widest_blur_px", 1, "%.0f px").c_str(),
                value("star_field_ratio", 1, "%.4f").c_str(), value("victory_grid_ratio", 1, "%.4f").c_str(),
                value("rally_50ms_period_ratio", 1, "%.4f").c_str(),
                value("rally_cpu_share", 100, "%.2f %%").c_str(),
                value("victory_grid_cpu_share", 100, "%.2f %%").c_str());
    std::fflush(stdout);
    CheckRatios(figures);
  }
  if (!complete) Problem("a probe gave no figure (see above)");
  return problems.empty() ? 0 : 1;
}

// The picture figures of a screenshot of the title screen.
int MeasureScreenshot(const char* file) {
  const auto screenshot = bench::ReadScreenshot(file);
  const auto figures = screenshot ? bench::MeasurePicture(*screenshot, bench::TitlePicture()) : std::nullopt;
  if (!figures) {
    std::fprintf(stderr, "paletki-bench: no title picture in %s\n", file);
    return 1;
  }
  std::printf("picture_share %.6f\npicture_widest_blur_px %d\n", figures->share, figures->widestBlur);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc >= 2 ? argv[1] : "";
  if (first == "screen" && (argc == 2 || (argc == 3 && std::string_view(argv[2]) == "--header"))) {
    return MeasureScreen(argc == 3);
  }
  if (first == "picture-figures" && argc == 3) return MeasureScreenshot(argv[2]);
  if (argc == 2 || (argc == 3 && std::string_view(argv[2]) == "--integer-scale")) {
    const auto scaling = argc == 3 ? platform::host::Scaling::WholeFactor : platform::host::Scaling::Fill;
    if (bench::RunProbe(argv[1], scaling)) return 0;
    std::fprintf(stderr, "paletki-bench: no probe named %s\n", argv[1]);
    return 2;
  }
  if (argc != 1) {
    std::fprintf(
        stderr,
        "usage: paletki-bench [PROBE [--integer-scale]] | screen [--header] | picture-figures FILE.png\n");
    return 2;
  }

  Figures figures;
  for (const char* probe : {"star-field", "victory-grid", "rally", "title-wait", "menu-wait", "menu-latency",
                            "whole-match", "held-key", "controller-wait"}) {
    std::fprintf(stderr, "running %s...\n", probe);
    const Figures got = RunChild(probe);
    figures.insert(got.begin(), got.end());
  }
  MeasureStartUps(figures, "");
  {
    std::fprintf(stderr, "starting openbox...\n");
    const bench::WindowManager openbox;
    if (openbox.Running()) {
      MeasureStartUps(figures, "_openbox");
    } else {
      std::fprintf(stderr, "paletki-bench: openbox did not start; no start-up under a window manager\n");
    }
  }

  const Row rows[] = {
      {"star field: wall time / 2.400 s", "star_field_ratio", "<= 1.01", 1.01, 1, ""},
      {"victory grid: wall time / 3.290 s", "victory_grid_ratio", "<= 1.01", 1.01, 1, ""},
      {"rally 50 ms: mean frame period / FrameDelay", "rally_50ms_period_ratio", "<= 1.01", 1.01, 1, ""},
      {"rally 50 ms: p99 deviation of one frame", "rally_50ms_deviation_p99_ms", "<= 1 ms", 1, 1, " ms"},
      {"rally 30 ms: mean frame period / FrameDelay", "rally_30ms_period_ratio", "<= 1.01", 1.01, 1, ""},
      {"rally 30 ms: p99 deviation of one frame", "rally_30ms_deviation_p99_ms", "<= 1 ms", 1, 1, " ms"},
      {"picture latency p99, star field", "star_field_latency_p99_ms", "<= 17 ms", 17, 1, " ms"},
      {"picture latency p99, main menu", "menu_latency_p99_ms", "<= 17 ms", 17, 1, " ms"},
      {"CPU, main menu polling (10 s)", "menu_wait_cpu_share", "<= 2 %", 0.02, 100, " %"},
      {"CPU, title screen in ReadKey (10 s)", "title_wait_cpu_share", "<= 2 %", 0.02, 100, " %"},
      {"CPU, rally", "rally_cpu_share", "<= 10 %", 0.10, 100, " %"},
      {"CPU, disc grid", "victory_grid_cpu_share", "<= 10 %", 0.10, 100, " %"},
      {"held key: first repeat, off 500 ms", "held_key_first_repeat_error_ms", "<= 1 ms", 1, 1, " ms"},
      {"held key: mean repeat period, off 1 / 10.9 s", "held_key_period_error", "<= 1 %", 0.01, 100, " %"},
      {"held key: p99 of a repeat's distance from due", "held_key_lateness_p99_ms", "<= 1 ms", 1, 1, " ms"},
      {"CPU, title screen, a controller plugged in", "controller_wait_cpu_share", "<= 2 %", 0.02, 100, " %"},
      {"memory: peak resident over a match", "match_peak_resident_mib", "<= 64 MiB", 64, 1, " MiB"},
      {"start-up to the whole title's present, bare X", "start_up_median_ms", "<= 150 ms", 150, 1, " ms"},
      {"start-up seen from outside, bare X", "start_up_outside_median_ms", "<= 150 ms", 150, 1, " ms"},
      {"start-up to the whole title's present, openbox", "start_up_openbox_median_ms", "<= 150 ms", 150, 1,
       " ms"},
      {"start-up seen from outside, openbox", "start_up_outside_openbox_median_ms", "<= 150 ms", 150, 1,
       " ms"},
  };
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
  std::printf("paletki-bench, %s, %u cores\n\n", date, std::thread::hardware_concurrency());
  std::printf("| %-48s | %12s | %-9s | %s |\n", "figure", "measured", "target", "met");
  std::printf("|%s|%s|%s|%s|\n", std::string(50, '-').c_str(), std::string(14, '-').c_str(),
              std::string(11, '-').c_str(), std::string(5, '-').c_str());
  for (const Row& row : rows) {
    const auto found = figures.find(row.name);
    if (found == figures.end()) {
      std::printf("| %-48s | %12s | %-9s | %s |\n", row.figure, "(none)", row.target, " ? ");
      Problem(std::string("no figure for ") + row.figure);
      continue;
    }
    char value[32];
    std::snprintf(value, sizeof value, "%.3f%s", found->second * row.scale, row.unit);
    std::printf("| %-48s | %12s | %-9s | %s |\n", row.figure, value, row.target,
                found->second <= row.limit ? "yes" : "no ");
  }
  CheckRatios(figures);
  if (problems.empty()) return 0;
  std::fprintf(stderr, "\nBROKEN: this run fails its own sanity; the figures above do not count:\n");
  for (const std::string& problem : problems)
    std::fprintf(stderr, "  %s\n", problem.c_str());
  return 1;
}
