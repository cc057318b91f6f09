#include "Probes.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PictureFigures.h"
#include "ScreenWatch.h"
#include "TitlePicture.h"
#include "match/CourtGeometry.h"
#include "match/MatchState.h"
#include "match/RallyFrame.h"
#include "match/StarField.h"
#include "match/TwoPlayerMatch.h"
#include "match/Victory.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "platform/Platform.h"
#include "platform/live/LiveConsole.h"
#include "platform/posix/MonotonicClock.h"
#include "programs/InProcessRun.h"
#include "shell/MainMenu.h"
#include "shell/MenuState.h"
#include "shell/TitleScreen.h"
#include "tests/VirtualControllers.h"

namespace bench {
namespace {

using platform::host::Nanoseconds;
using platform::posix::MonotonicNow;
constexpr double NanosecondsPerSecond = 1e9;

platform::Surface surface;
platform::live::LiveConsole console(surface.Frame());
// A key typed in advance, straight into the key buffer (the console's keys go by its
// timeline; these need no time of their own).
platform::Console& keyBuffer = console;
platform::host::Scaling scaling = platform::host::Scaling::Fill;

void Report(const char* name, double value) {
  std::printf("%s %.6f\n", name, value);
  std::fflush(stdout);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(Nanoseconds from, Nanoseconds to) {
  return static_cast<double>(to - from) / NanosecondsPerSecond;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
  return values[std::min(index, values.size() - 1)];
}

void EnterGraphicsMode() {
  programs::ResetAndInstall(console, surface);
  console.SetScaling(scaling);
  platform::DetectGraph(Menu.GraphDriver, Menu.GraphMode);
  platform::InitGraph(Menu.GraphDriver, Menu.GraphMode, ":");
  if (!platform::InstalledPlatform().graphicsInitialized) {
    std::fprintf(stderr, "paletki-bench: no display\n");
    std::exit(1);
  }
}

// Latencies from the console's first sight of a drawing to the end of the present showing it.
class LatencyLog {
 public:
  void Attach() {
    console.SetPresentObserver([this](const platform::host::PresentTiming& timing) {
      if (!timing.changeSeen) return;
      std::lock_guard lock(mutex_);
      milliseconds_.push_back(static_cast<double>(timing.finished - *timing.changeSeen) / 1e6);
    });
  }
  double P99() {
    std::lock_guard lock(mutex_);
    return Percentile(milliseconds_, 0.99);
  }

 private:
  std::mutex mutex_;
  std::vector<double> milliseconds_;
};

// A key going down, as the window system delivers it, from another thread (SDL's queue is
// thread-safe).
void PushKeyDown(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

void PushKeyUp(SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// A key pressed and let go.
void PushKey(SDL_Scancode scancode) {
  PushKeyDown(scancode);
  PushKeyUp(scancode);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  SDL_PushEvent(&event);
}

void StarField() {
  EnterGraphicsMode();
  LatencyLog latency;
  latency.Attach();
  platform::ClearDevice();
  const Nanoseconds start = MonotonicNow();
  DrawStarField();
  Report("star_field_ratio", Seconds(start, MonotonicNow()) / 2.4);
  Report("star_field_latency_p99_ms", latency.P99());
}

void VictoryGrid() {
  EnterGraphicsMode();
  // A key typed in advance ends the final wait at once, so the time is the grid's.
  keyBuffer.TypeKey(platform::Keystroke::Character('x'));
  const double cpu = CpuSeconds();
  const Nanoseconds start = MonotonicNow();
  ShowVictory();
  const double wall = Seconds(start, MonotonicNow());
  Report("victory_grid_ratio", wall / 3.29);
  Report("victory_grid_cpu_share", (CpuSeconds() - cpu) / wall);
}

// 500 frames of a rally whose ball only bounces between the walls, with the rally loop's
// key poll before each, at a fixed frame pause.
void Rally(std::int16_t frameDelay, const char* prefix, bool reportCpu, std::size_t frames = 500) {
  Match.BallX = court::BallStartX;
  Match.BallY = court::BallStartY;
  Match.BallStepX = 0;
  Match.BallStepY = court::BallStep;
  Match.CourtTop = court::CourtTop;
  Match.CourtBottom = court::CourtBottom;
  Match.FrameDelay = frameDelay;
  std::vector<Nanoseconds> ends;
  const double cpu = CpuSeconds();
  ends.push_back(MonotonicNow());
  while (ends.size() <= frames) {
    if (platform::KeyPressed()) {
      platform::ReadKey();
      continue;
    }
    RunRallyFrame(TwoPlayerRules);
    ends.push_back(MonotonicNow());
  }
  const double wall = Seconds(ends.front(), ends.back());
  std::vector<double> deviations;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    deviations.push_back(std::abs(static_cast<double>(ends[i] - ends[i - 1]) / 1e6 - frameDelay));
  }
  if (std::getenv("PALETKI_BENCH_DETAIL")) {
    std::vector<double> sorted = deviations;
    std::sort(sorted.rbegin(), sorted.rend());
    std::fprintf(stderr, "%s worst deviations (ms):", prefix);
    for (std::size_t i = 0; i < 10 && i < sorted.size(); ++i)
      std::fprintf(stderr, " %.3f", sorted[i]);
    std::fprintf(stderr, "\n");
  }
  Report((std::string(prefix) + "_period_ratio").c_str(),
         wall / static_cast<double>(frames) / (frameDelay / 1000.0));
  Report((std::string(prefix) + "_deviation_p99_ms").c_str(), Percentile(deviations, 0.99));
  if (reportCpu) Report("rally_cpu_share", (CpuSeconds() - cpu) / wall);
}

void RallyPacing() {
  EnterGraphicsMode();
  platform::Delay(100);  // the window's first full paint, before the clock runs
  Rally(50, "rally_50ms", true);
  Rally(30, "rally_30ms", false);
}

// The rally at 50 ms alone, 200 frames: one of the figures taken on each screen size.
void ShortRally() {
  EnterGraphicsMode();
  platform::Delay(100);
  Rally(50, "rally_50ms", true, 200);
}

// The title screen as the screen shows it, once its whole picture has been presented: its
// share of the screen's limiting side and its widest blur, and the screen's size.
void Picture() {
  static std::atomic<bool> presented = false;
  const platform::FrameBuffer& title = TitlePicture();
  console.SetPresentObserver([&title](const platform::host::PresentTiming&) {
    if (surface.Frame().Data() == title.Data()) presented = true;
  });
  std::thread([&title] {
    const Nanoseconds deadline = MonotonicNow() + 10 * static_cast<Nanoseconds>(NanosecondsPerSecond);
    while (!presented && MonotonicNow() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The present has ended; the X server has the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto watch = ScreenWatch::Open();
    const auto figures = presented && watch ? MeasurePicture(watch->Capture(), title) : std::nullopt;
    if (!figures) {
      std::fprintf(stderr, "paletki-bench: the title picture is not on the screen\n");
      std::_Exit(1);
    }
    Report("picture_share", figures->share);
    Report("picture_widest_blur_px", figures->widestBlur);
    std::_Exit(0);
  }).detach();
  EnterGraphicsMode();
  DrawTitleScreen();
}

// The waits end the program from a helper thread once measured: the game's own loops never
// return there.
void MeasureWaitFor(double seconds, const char* name) {
  std::thread([seconds, name] {
    const double cpu = CpuSeconds();
    const Nanoseconds start = MonotonicNow();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    Report(name, (CpuSeconds() - cpu) / Seconds(start, MonotonicNow()));
    std::_Exit(0);
  }).detach();
}

void TitleScreenWait() {
  EnterGraphicsMode();
  MeasureWaitFor(10, "title_wait_cpu_share");
  DrawTitleScreen();
}

void MenuWait() {
  EnterGraphicsMode();
  keyBuffer.TypeKey(platform::Keystroke::Character('x'));  // past the title screen
  DrawTitleScreen();
  MeasureWaitFor(10, "menu_wait_cpu_share");
  RunMainMenu();
}

void MenuLatency() {
  EnterGraphicsMode();
  keyBuffer.TypeKey(platform::Keystroke::Character('x'));
  DrawTitleScreen();
  static LatencyLog latency;
  latency.Attach();
  std::thread([] {
    for (int i = 0; i < 40; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      PushKey(i % 4 < 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Report("menu_latency_p99_ms", latency.P99());
    std::_Exit(0);
  }).detach();
  RunMainMenu();
}

// Down held for 3 s while the game waits in ReadKey: when each keystroke reaches the game,
// against the PC's repeat (the first 500 ms after the press, then every 1 / 10.9 s).
void HeldKey() {
  EnterGraphicsMode();
  platform::Delay(100);  // the window's first full paint
  constexpr Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PushKeyDown(SDL_SCANCODE_DOWN);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    PushKeyUp(SDL_SCANCODE_DOWN);
  }).detach();
  std::vector<Nanoseconds> times;
  while (times.size() < 28) {
    if (platform::ReadKey() != 0) times.push_back(MonotonicNow());
  }
  const double period = 1000.0 / 10.9;
  const double first = static_cast<double>(times[1] - times[0]) / Ms;
  const double mean =
      static_cast<double>(times.back() - times[1]) / Ms / static_cast<double>(times.size() - 2);
  std::vector<double> lateness;
  for (std::size_t n = 1; n < times.size(); ++n) {
    const double due = 500.0 + static_cast<double>(n - 1) * period;
    lateness.push_back(std::abs(static_cast<double>(times[n] - times[0]) / Ms - due));
  }
  Report("held_key_first_repeat_error_ms", std::abs(first - 500.0));
  Report("held_key_period_error", std::abs(mean / period - 1.0));
  Report("held_key_lateness_p99_ms", Percentile(lateness, 0.99));
}

// The title screen's key wait with a game controller plugged in (SDL's virtual joystick):
// SDL then looks at its joysticks on its own, whatever the console's wait.
void ControllerWait() {
  EnterGraphicsMode();
  if (virtual_controllers::AttachVirtualController("paletki bench controller") < 0) {
    std::fprintf(stderr, "paletki-bench: no virtual controller: %s\n", SDL_GetError());
    std::exit(1);
  }
  MeasureWaitFor(10, "controller_wait_cpu_share");
  DrawTitleScreen();
}

// The whole program until the end of its first present that carries the whole title
// picture (what a person sees); the parent process measures from before it started this one.
void StartUp() {
  const platform::FrameBuffer& title = TitlePicture();
  console.SetPresentObserver([&title](const platform::host::PresentTiming& timing) {
    if (surface.Frame().Data() != title.Data()) return;
    std::printf("first_title_present_ns %lld\n", static_cast<long long>(timing.finished));
    std::fflush(stdout);
    std::_Exit(0);
  });
  programs::RunInProcess(console, surface);
}

long PeakResidentKibibytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// A whole two-player match through the real program: the menu, the star field, a rally
// until a ball is missed, Escape, the victory screen, and the title screen again.
void WholeMatch() {
  static int stage = 0;  // 0 first title, 1 in the match, 2 the title again
  console.SetPresentObserver([](const platform::host::PresentTiming&) {
    const bool title =
        surface.Frame().At(275, 55) == platform::Cyan && surface.Frame().At(50, 70) == platform::White;
    if (stage == 0 && title) stage = 1;
    if (stage == 1 && surface.Frame().At(275, 55) == platform::Black) stage = 2;
    if (stage == 2 && title) {
      Report("match_peak_resident_mib", static_cast<double>(PeakResidentKibibytes()) / 1024.0);
      std::_Exit(0);
    }
  });
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PushText("x");  // the title screen's key
    PushKey(SDL_SCANCODE_DOWN);
    PushKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_RETURN);  // the serve, read after the star field
    for (;;) {
      // Escape does nothing in the rally and ends the match after the point.
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      PushKey(SDL_SCANCODE_ESCAPE);
    }
  }).detach();
  programs::RunInProcess(console, surface);
}

}  // namespace

bool RunProbe(std::string_view name, platform::host::Scaling scalingToUse) {
  scaling = scalingToUse;
  if (name == "star-field")
    StarField();
  else if (name == "victory-grid")
    VictoryGrid();
  else if (name == "rally")
    RallyPacing();
  else if (name == "short-rally")
    ShortRally();
  else if (name == "picture")
    Picture();
  else if (name == "title-wait")
    TitleScreenWait();
  else if (name == "menu-wait")
    MenuWait();
  else if (name == "menu-latency")
    MenuLatency();
  else if (name == "held-key")
    HeldKey();
  else if (name == "controller-wait")
    ControllerWait();
  else if (name == "start-up")
    StartUp();
  else if (name == "whole-match")
    WholeMatch();
  else
    return false;
  return true;
}

}  // namespace bench
