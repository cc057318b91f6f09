// The game on the real screen and keyboard.
#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/live/LiveConsole.h"
#include "platform/posix/Signals.h"
#include "shell/MainProgram.h"

int main() {
  platform::posix::InstallSignalHandlers();
  static platform::Surface surface;
  static platform::live::LiveConsole console(surface.Frame());
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}
