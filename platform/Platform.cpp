/*
 * Holds the one shared platform state; the console and surface are borrowed, so both must outlive
 * their use.
 */
#include "platform/Platform.h"

namespace platform {
namespace {
Platform installed;
}

void InstallPlatform(Console& console, Surface& surface) {
  installed = Platform{};
  installed.console = &console;
  installed.surface = &surface;
}

Platform& InstalledPlatform() {
  return installed;
}

}  // namespace platform
