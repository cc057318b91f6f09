// The game in a browser page, with the page's `clock` parameter when it gives one (the time
// of day at game time 0, for its tests), its timeline kept for the page to save, and a
// recording played back when the page was given one.
#include <emscripten/console.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/web/ClockParameter.h"
#include "platform/web/PageExports.h"
#include "platform/web/PageImports.h"
#include "platform/web/WebConsole.h"
#include "programs/WebRecording.h"
#include "shell/MainProgram.h"

namespace {

// The page's parameter, read no further than a time of day can reach: any other value, of
// any length and whatever it holds, is warned about and the real time of day is used.
std::optional<std::uint32_t> ClockFromPage() {
  char text[platform::web::MostClockParameterBytes];
  const int length = paletki_clock_parameter(text, sizeof text);
  if (length < 0) return std::nullopt;
  std::optional<std::uint32_t> clock;
  if (static_cast<unsigned>(length) < sizeof text) {
    clock = platform::web::ParseClockParameter(std::string_view(text, static_cast<unsigned>(length)));
  }
  if (!clock)
    emscripten_console_warn("paletki: clock is not HH:MM:SS or HH:MM:SS.cc; the real time of day is used");
  return clock;
}

}  // namespace

int main() {
  const std::optional<std::uint32_t> clock = ClockFromPage();
  static platform::Surface surface;
  static platform::web::WebConsole console(surface.Frame(), clock);
  platform::web::AttachToPage(console);
  programs::KeepWebRecording(console);
  if (!programs::StartWebReplay(console)) return 0;
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}
