// Which of SDL's video drivers the live host lets SDL try: never one that draws into memory
// only, Wayland only where a compositor can be named (else its library prints its own
// complaint before failing), and whatever the user named in SDL_VIDEODRIVER.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/live/VideoDrivers.h"

namespace {

using Environment = std::map<std::string, std::string>;

platform::live::EnvironmentLookup LookUpIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

// The drivers of Debian's SDL 2, in SDL's order.
const std::vector<std::string> DebianDrivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

struct DriverCase {
  const char* name;
  friend void PrintTo(const DriverCase& test, std::ostream* out) { *out << test.name; }
  Environment environment;
  std::string drivers;
};

const DriverCase DriverCases[] = {
    {"NothingSet", {}, "x11,KMSDRM"},
    {"OnlyAnXDisplay", {{"DISPLAY", ":0"}}, "x11,KMSDRM"},
    {"WaylandDisplayNamed", {{"WAYLAND_DISPLAY", "wayland-1"}}, "x11,wayland,KMSDRM"},
    // Without a runtime directory this fails with the library's message, which then tells
    // the user of a real mistake in the environment.
    {"WaylandDisplayWithoutRuntimeDirectory", {{"WAYLAND_DISPLAY", "wayland-0"}}, "x11,wayland,KMSDRM"},
    {"WaylandSocketHandedOver", {{"WAYLAND_SOCKET", "5"}}, "x11,wayland,KMSDRM"},
    {"RuntimeDirectoryHoldsTheDefault", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, "x11,wayland,KMSDRM"},
    {"RelativeRuntimeDirectoryIsNone", {{"XDG_RUNTIME_DIR", "run"}}, "x11,KMSDRM"},
    {"EmptyValuesAreUnset",
     {{"WAYLAND_DISPLAY", ""}, {"WAYLAND_SOCKET", ""}, {"XDG_RUNTIME_DIR", ""}},
     "x11,KMSDRM"},
};

class LiveVideoDrivers : public testing::TestWithParam<DriverCase> {};

TEST_P(LiveVideoDrivers, TriesTheseInSdlsOrder) {
  EXPECT_EQ(platform::live::VideoDriversToTry(DebianDrivers, LookUpIn(GetParam().environment)),
            GetParam().drivers);
}

struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Environments, LiveVideoDrivers, testing::ValuesIn(DriverCases), ParamName{});

TEST(LiveVideoDrivers, NothingToTryWhereOnlyMemoryDriversAreLeft) {
  const Environment none;
  EXPECT_EQ(platform::live::VideoDriversToTry({"wayland", "offscreen", "dummy"}, LookUpIn(none)), "");
  EXPECT_EQ(platform::live::VideoDriversToTry({}, LookUpIn(none)), "");
}

TEST(LiveVideoDrivers, TheUsersChoiceIsTheirs) {
  const Environment chosen{{"SDL_VIDEODRIVER", "offscreen"}};
  const Environment empty{{"SDL_VIDEODRIVER", ""}};
  const Environment none;
  EXPECT_TRUE(platform::live::UserChoseVideoDriver(LookUpIn(chosen)));
  EXPECT_FALSE(platform::live::UserChoseVideoDriver(LookUpIn(empty)));
  EXPECT_FALSE(platform::live::UserChoseVideoDriver(LookUpIn(none)));
}

struct DisplaysCase {
  const char* name;
  friend void PrintTo(const DisplaysCase& test, std::ostream* out) { *out << test.name; }
  std::string drivers;
  Environment environment;
  std::string displays;
};

const DisplaysCase DisplaysCases[] = {
    {"NoXDisplayNamed",
     "x11,KMSDRM",
     {},
     "an X display (DISPLAY is not set) or the console's graphics card (KMSDRM)"},
    {"EmptyXDisplay", "x11", {{"DISPLAY", ""}}, "an X display (DISPLAY is not set)"},
    {"XDisplayNamed", "x11", {{"DISPLAY", ":9876"}}, "the X display ':9876'"},
    {"WaylandDefault",
     "x11,wayland,KMSDRM",
     {{"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
     "the X display ':0', the Wayland display 'wayland-0' or the console's graphics card (KMSDRM)"},
    {"WaylandDisplayNamed", "wayland", {{"WAYLAND_DISPLAY", "wayland-1"}}, "the Wayland display 'wayland-1'"},
    {"WaylandSocket", "wayland", {{"WAYLAND_SOCKET", "5"}}, "the Wayland compositor of WAYLAND_SOCKET"},
    // SDL_VIDEODRIVER as the user wrote it: any case, empty entries, names SDL may not have.
    {"UsersSpelling",
     "X11,,kmsdrm,",
     {{"DISPLAY", ":1"}},
     "the X display ':1' or the console's graphics card (KMSDRM)"},
    {"UnknownDriver", "foo", {}, "SDL's video driver 'foo'"},
};

class LiveDisplaysTried : public testing::TestWithParam<DisplaysCase> {};

TEST_P(LiveDisplaysTried, NameWhatTheDriversWouldOpen) {
  EXPECT_EQ(platform::live::DisplaysOf(GetParam().drivers, LookUpIn(GetParam().environment)),
            GetParam().displays);
}

INSTANTIATE_TEST_SUITE_P(Drivers, LiveDisplaysTried, testing::ValuesIn(DisplaysCases), ParamName{});

}  // namespace
