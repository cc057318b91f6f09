#include "TitlePicture.h"

#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"

namespace bench {

const platform::FrameBuffer& TitlePicture() {
  static const platform::FrameBuffer picture = [] {
    // With no keys the run stops where the title screen waits for one: it is all drawn.
    platform::VirtualConsole console{platform::VirtualTimeline{}};
    platform::Surface surface;
    programs::RunInProcess(console, surface);
    return surface.Frame();
  }();
  return picture;
}

}  // namespace bench
