// The game in a browser page, in a room (the page passes "create CODE" or "join CODE
// [TOKEN]"): online play's build of the page's program (online/web/).
#include "online/web/OnlinePage.h"
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "shell/MainProgram.h"

int main(int argc, char** argv) {
  static platform::Surface surface;
  platform::web::WebConsole* console = online::web::StartInRoom(argc - 1, argv + 1, surface.Frame());
  if (console == nullptr) return 2;
  platform::InstallPlatform(*console, surface);
  MainProgram();
  return 0;
}
