#pragma once
// A virtual console and a surface installed as the platform, as a host does before the game,
// for the tests of what the platform does under the game's calls; and the exit code a call
// ends the program with; a time of day.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"

namespace installed_console {

// A time of day as the console's clock gives it: milliseconds since midnight.
inline std::uint32_t ClockAt(unsigned hours, unsigned minutes, unsigned seconds) {
  return ((hours * 60u + minutes) * 60u + seconds) * 1000u;
}

class InstalledConsole : public testing::Test {
 protected:
  void Start(platform::VirtualTimeline timeline) {
    console = std::make_unique<platform::VirtualConsole>(std::move(timeline));
    platform::InstallPlatform(*console, surface);
  }

  // The exit code `body` ends the program with, or nothing when it returns.
  static std::optional<int> ExitCodeOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const platform::ProgramEnded& ended) {
      return ended.exitCode;
    }
    return std::nullopt;
  }

  std::unique_ptr<platform::VirtualConsole> console;
  platform::Surface surface;
};

}  // namespace installed_console
