// The game on the real screen and keyboard.
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/live/LiveConsole.h"
#include "platform/live/Signals.h"
#include "shell/MainProgram.h"

int main() {
  platform::live::InstallSignalHandlers();
  static platform::Surface surface;
  static platform::live::LiveConsole console(surface.Frame());
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}
