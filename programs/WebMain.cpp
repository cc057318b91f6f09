// The game in a browser page. The page passes its `clock` parameter as "--clock TIME".
#include <emscripten/console.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/web/ClockParameter.h"
#include "platform/web/PageExports.h"
#include "platform/web/WebConsole.h"
#include "shell/MainProgram.h"

int main(int argc, char** argv) {
  std::optional<std::uint32_t> fixedClock;
  if (argc == 3 && std::string_view(argv[1]) == "--clock") {
    fixedClock = platform::web::ParseClockParameter(argv[2]);
    if (!fixedClock)
      emscripten_console_warn("paletki: clock is not HH:MM:SS or HH:MM:SS.cc; the real time of day is used");
  }
  static platform::Surface surface;
  static platform::web::WebConsole console(surface.Frame(), fixedClock);
  platform::web::AttachToPage(console);
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}
