#include "platform/live/VideoDrivers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::live {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

bool DrawsIntoMemoryOnly(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The Wayland library finds its compositor from WAYLAND_SOCKET, from WAYLAND_DISPLAY, or
// as "wayland-0" in XDG_RUNTIME_DIR; with none of them it can only fail, and says so on
// stderr. A WAYLAND_DISPLAY without a runtime directory is a real mistake of the
// environment, and its message is left to tell the user.
bool WaylandCanBeNamed(const EnvironmentLookup& environment) {
  if (IsSet(environment("WAYLAND_SOCKET")) || IsSet(environment("WAYLAND_DISPLAY"))) return true;
  const char* runtime = environment("XDG_RUNTIME_DIR");
  // Only an absolute path counts: with "run/user" here and no other variable set, the Wayland
  // driver is left out.
  return IsSet(runtime) && runtime[0] == '/';
}

std::string Quoted(const char* value) {
  // Appended, not "'" + ...: GCC 12's Release build takes that for an overlapping copy.
  std::string quoted = "'";
  quoted += value;
  quoted += '\'';
  return quoted;
}

std::string DisplayOf(std::string_view driver, const EnvironmentLookup& environment) {
  const auto is = [driver](std::string_view name) {
    // The sizes are compared first because std::equal reads `name` for as long as `driver` lasts.
    // Only the driver's letters are lowered, so `name` must be given in lower case.
    return driver.size() == name.size() &&
           std::equal(driver.begin(), driver.end(), name.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (is("x11")) {
    const char* display = environment("DISPLAY");
    return IsSet(display) ? "the X display " + Quoted(display) : "an X display (DISPLAY is not set)";
  }
  if (is("wayland")) {
    if (IsSet(environment("WAYLAND_SOCKET"))) return "the Wayland compositor of WAYLAND_SOCKET";
    const char* display = environment("WAYLAND_DISPLAY");
    return "the Wayland display " + Quoted(IsSet(display) ? display : "wayland-0");
  }
  if (is("kmsdrm")) return "the console's graphics card (KMSDRM)";
  return "SDL's video driver '" + std::string(driver) + "'";
}

}  // namespace

std::string VideoDriversToTry(const std::vector<std::string>& available,
                              const EnvironmentLookup& environment) {
  std::string drivers;
  for (const std::string& driver : available) {
    if (DrawsIntoMemoryOnly(driver)) continue;
    if (driver == "wayland" && !WaylandCanBeNamed(environment)) continue;
    // The comma depends on what was kept, not on the position in the list, so a skipped first
    // driver leaves no leading comma.
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

bool UserChoseVideoDriver(const EnvironmentLookup& environment) {
  return IsSet(environment("SDL_VIDEODRIVER"));
}

std::string DisplaysOf(std::string_view drivers, const EnvironmentLookup& environment) {
  std::vector<std::string> displays;
  while (!drivers.empty()) {
    const std::size_t comma = drivers.find(',');
    // Without a comma, `find` gives npos and this takes the whole rest. "x11,,kmsdrm" splits into
    // "x11", an empty piece, which is skipped, and "kmsdrm".
    const std::string_view driver = drivers.substr(0, comma);
    if (!driver.empty()) displays.push_back(DisplayOf(driver, environment));
    drivers = comma == std::string_view::npos ? std::string_view() : drivers.substr(comma + 1);
  }
  if (displays.empty()) return "no display";
  std::string text = displays.front();
  // Three displays read "A, B or C", two read "A or B", and a single one skips the loop.
  for (std::size_t i = 1; i < displays.size(); ++i)
    text += (i + 1 == displays.size() ? " or " : ", ") + displays[i];
  return text;
}

}  // namespace platform::live
