#pragma once
// Which of SDL's video drivers the live host lets SDL try. Two kinds are left out: drivers
// that draw into memory only (for the game that is no display at all), and the Wayland
// driver where no Wayland compositor can be named, because its library then prints its
// own complaint on the terminal before it fails. A driver asked for by name in
// SDL_VIDEODRIVER is the user's choice and is not second-guessed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::live {

// Looks up an environment variable: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// `available` in SDL's order of preference; the result in the same order, as SDL's
// comma-separated driver hint takes it. Empty: there is nothing the game could be shown on.
std::string VideoDriversToTry(const std::vector<std::string>& available,
                              const EnvironmentLookup& environment);

// True when the user named the drivers in SDL_VIDEODRIVER.
bool UserChoseVideoDriver(const EnvironmentLookup& environment);

// The displays that SDL's drivers (comma-separated, as in its hint) would open, for the one
// line that says why no window opened: "the X display ':0' or the console's graphics card
// (KMSDRM)".
std::string DisplaysOf(std::string_view drivers, const EnvironmentLookup& environment);

}  // namespace platform::live
