// Local and online play have one host adapter each on the desktop (platform/live/LiveHost)
// and on the page (platform/web/PageHost). The local game and an online one alike tighten
// the thread's timer slack as they are made and turn SDL's own reading of the joysticks at
// every pump off as the window opens (their looks read them, as often as they matter); and
// what the adapters do with the host (its event loop, its waits, the page's suspension) and
// their constants stand in the adapters alone, so that no console builds a copy of its own.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/live/LiveConsole.h"
#ifdef PALETKI_ONLINE_LIVE
#include "online/live/LiveRoom.h"
#endif

namespace {

struct DesktopHost {
  const char* name;
  // Makes the host and opens its window; whatever it holds is kept until the returned
  // object goes.
  std::function<std::shared_ptr<void>(const platform::FrameBuffer& screen)> make;
  std::function<bool(void* host)> open;
};

#ifdef PALETKI_ONLINE_LIVE
// An online game's host: the room opens the window of the console its game will play on.
struct OnlineRoomHost {
  explicit OnlineRoomHost(const platform::FrameBuffer& screen)
      : console(screen), room(console, screen, {false, "127.0.0.1", 9, "/", "room=abcdefghijkmnpqr"}) {}
  platform::live::LiveConsole console;
  online::live::LiveRoom room;
};
#endif

const std::vector<DesktopHost>& Hosts() {
  static const std::vector<DesktopHost> hosts{
      {"TheLocalGame",
       [](const platform::FrameBuffer& screen) {
         return std::shared_ptr<void>(std::make_shared<platform::live::LiveConsole>(screen));
       },
       [](void* host) { return static_cast<platform::live::LiveConsole*>(host)->OpenDisplay(); }},
#ifdef PALETKI_ONLINE_LIVE
      {"AnOnlineGame",
       [](const platform::FrameBuffer& screen) {
         return std::shared_ptr<void>(std::make_shared<OnlineRoomHost>(screen));
       },
       [](void* host) {
         std::string problem;
         return static_cast<OnlineRoomHost*>(host)->room.OpenDisplay(problem);
       }},
#endif
  };
  return hosts;
}

void PrintTo(const DesktopHost& host, std::ostream* out) {
  *out << host.name;
}

class DesktopHostsTest : public testing::TestWithParam<DesktopHost> {};

TEST_P(DesktopHostsTest, TightensTheTimerSlackAndReadsTheJoysticksItself) {
  // A window of SDL's dummy driver: no X server is needed.
  const char* driverBefore = std::getenv("SDL_VIDEODRIVER");
  const std::string driverKept = driverBefore == nullptr ? "" : driverBefore;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // As a process starts: the system's usual slack (whatever this one inherited), SDL's
  // default of reading the joysticks.
  constexpr unsigned long UsualSlack = 50000;
  ASSERT_EQ(prctl(PR_SET_TIMERSLACK, UsualSlack, 0UL, 0UL, 0UL), 0);
  ASSERT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), static_cast<int>(UsualSlack));
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
  {
    static platform::Surface surface;
    const std::shared_ptr<void> host = GetParam().make(surface.Frame());
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1) << "the timer slack stayed";
    ASSERT_TRUE(GetParam().open(host.get())) << SDL_GetError();
    const char* autoUpdate = SDL_GetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
    EXPECT_STREQ(autoUpdate == nullptr ? "" : autoUpdate, "0") << "SDL reads the joysticks at every pump";
  }
  prctl(PR_SET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);  // back to what the process inherited
  if (driverBefore == nullptr) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", driverKept.c_str(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, DesktopHostsTest, testing::ValuesIn(Hosts()),
                         [](const testing::TestParamInfo<DesktopHost>& param) { return param.param.name; });

namespace fs = std::filesystem;

// What only an adapter does with its host, and where it may stand: the one adapter's
// source, and where the host's part declares or defines it.
struct HostCall {
  const char* name;
  std::string pattern;  // a regular expression over a source line
  std::set<std::string> places;
};

void PrintTo(const HostCall& call, std::ostream* out) {
  *out << call.name;
}

const std::string LiveHostSource = "platform/live/LiveHost.cpp";
const std::string LiveHostHeader = "platform/live/LiveHost.h";
const std::string PageHostSource = "platform/web/PageHost.cpp";
const std::string PageHostHeader = "platform/web/PageHost.h";
const std::string PageImports = "platform/web/PageImports.h";

// A constant's definition, by its name.
std::string Defined(const std::string& constant) {
  return "constexpr[^=]*\\b" + constant + "\\s*=";
}

const std::vector<HostCall>& HostCalls() {
  static const std::vector<HostCall> calls{
      {"PumpingEvents", "\\bSDL_PumpEvents\\b", {LiveHostSource}},
      {"TakingEvents", "\\bSDL_(PeepEvents|PollEvent)\\b", {LiveHostSource}},
      {"WaitingForEvents", "\\bSDL_WaitEvent(Timeout)?\\b", {LiveHostSource}},
      {"WakingTheWait", "\\bSDL_(RegisterEvents|PushEvent)\\b", {LiveHostSource}},
      {"ReadingTheJoysticks", "\\bSDL_JoystickUpdate\\b", {LiveHostSource}},
      {"JoysticksAutoUpdate", "\\bSDL_HINT_AUTO_UPDATE_JOYSTICKS\\b", {LiveHostSource}},
      {"TimerSlack", "\\bTightenTimerSlack\\b",
       {LiveHostSource, "platform/posix/MonotonicClock.h", "platform/posix/MonotonicClock.cpp"}},
      {"EventWaitMargin", Defined("EventWaitMargin"), {LiveHostHeader}},
      {"JoystickLookInterval", Defined("JoystickLookInterval"), {LiveHostHeader}},
      {"JoystickArrivalLookInterval", Defined("JoystickArrivalLookInterval"), {LiveHostHeader}},
      {"WindowSystemLookInterval", Defined("WindowSystemLookInterval"), {LiveHostHeader}},
      {"SuspendingThePage", "\\bpaletki_wait\\b", {PageHostSource, PageImports}},
      {"ThePagesClock", "\\bemscripten_get_now\\b", {PageHostSource}},
      {"ThePagesPicture", "\\bpaletki_show_picture\\b", {PageHostSource, PageImports}},
      {"ThePagesText", "\\bpaletki_write\\b", {PageHostSource, PageImports}},
      {"LongestRun", Defined("LongestRun"), {PageHostHeader}},
  };
  return calls;
}

// The program's own source, the tests', tools' and benchmarks' left out (they drive the
// hosts from outside).
std::vector<std::string> ProgramSources(const fs::path& root) {
  std::vector<std::string> files;
  for (const char* part : {"platform", "online", "programs", "shell", "match"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / part)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
        files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  return files;
}

class HostCallsTest : public testing::TestWithParam<HostCall> {};

TEST_P(HostCallsTest, StandOnlyInTheAdapter) {
  const std::regex pattern(GetParam().pattern);
  std::set<std::string> found;
  for (const std::string& file : ProgramSources(PALETKI_SOURCE_DIR)) {
    std::ifstream in(fs::path(PALETKI_SOURCE_DIR) / file);
    std::string line;
    while (std::getline(in, line)) {
      const std::string code = line.substr(0, line.find("//"));
      if (std::regex_search(code, pattern)) found.insert(file);
    }
  }
  for (const std::string& file : found)
    EXPECT_TRUE(GetParam().places.count(file) > 0) << file << " does what only the host's adapter does";
  EXPECT_FALSE(found.empty()) << "the adapter no longer does it: the table is out of date";
}

INSTANTIATE_TEST_SUITE_P(Adapters, HostCallsTest, testing::ValuesIn(HostCalls()),
                         [](const testing::TestParamInfo<HostCall>& param) { return param.param.name; });

}  // namespace
