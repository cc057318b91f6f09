#include "StartUpTiming.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ScreenWatch.h"
#include "TitlePicture.h"
#include "platform/posix/MonotonicClock.h"

extern char** environ;

namespace bench {
namespace {

using platform::host::Nanoseconds;
using platform::posix::MonotonicNow;
constexpr Nanoseconds LongestWait = 10'000'000'000;
// Rows through every part of the title screen: the panels, "MENU" and the three buttons.
constexpr std::initializer_list<int> TitleRows = {70, 165, 215, 265, 449};

// Starts the program with no arguments, its output going nowhere.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : 0;
}

void End(pid_t child) {
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
}

bool WindowManagerAnnounced() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const bool announced =
      XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &left, &data) == Success &&
      count == 1;
  if (data) XFree(data);
  XCloseDisplay(display);
  return announced;
}

}  // namespace

std::optional<double> StartUpSeenFromOutside(const std::string& program) {
  const platform::FrameBuffer& title = TitlePicture();
  const std::unique_ptr<ScreenWatch> watch = ScreenWatch::Open();
  if (!watch) return std::nullopt;
  // A window of the run before may be on the screen still: it goes with its program's
  // connection, which the server ends in its own time.
  const Nanoseconds waitFrom = MonotonicNow();
  while (watch->Shows(title)) {
    if (MonotonicNow() - waitFrom > LongestWait) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const Nanoseconds spawned = MonotonicNow();
  const pid_t child = Spawn(program, {});
  if (child == 0) return std::nullopt;
  std::optional<double> milliseconds;
  for (;;) {
    // A few rows first, then the whole picture: the present that shows it sends it whole,
    // so the first cheap look that finds those rows times it.
    const Nanoseconds looked = MonotonicNow();
    if (watch->ShowsRows(title, TitleRows) && watch->Shows(title)) {
      milliseconds = static_cast<double>(looked - spawned) / 1e6;
      break;
    }
    if (looked - spawned > LongestWait) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  End(child);
  return milliseconds;
}

WindowManager::WindowManager() {
  process_ = Spawn("openbox", {"--sm-disable"});
  if (process_ == 0) return;
  const Nanoseconds started = MonotonicNow();
  while (MonotonicNow() - started < LongestWait) {
    if (WindowManagerAnnounced()) {
      running_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

WindowManager::~WindowManager() {
  if (process_ != 0) End(process_);
}

}  // namespace bench
