#include "platform/live/VideoDrivers.h"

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
  return IsSet(runtime) && runtime[0] == '/';
}

}  // namespace

std::string VideoDriversToTry(const std::vector<std::string>& available,
                              const EnvironmentLookup& environment) {
  std::string drivers;
  for (const std::string& driver : available) {
    if (DrawsIntoMemoryOnly(driver)) continue;
    if (driver == "wayland" && !WaylandCanBeNamed(environment)) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

bool UserChoseVideoDriver(const EnvironmentLookup& environment) {
  return IsSet(environment("SDL_VIDEODRIVER"));
}

}  // namespace platform::live
