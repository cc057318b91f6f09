#include "programs/InProcessRun.h"

#include "platform/Platform.h"
#include "platform/VirtualConsole.h"
#include "shell/MainProgram.h"

namespace programs {

void ResetAndInstall(platform::Console& console, platform::Surface& surface) {
  ResetGameState();
  platform::InstallPlatform(console, surface);
}

RunEnd RunUntilEnd(const std::function<void()>& body) {
  RunEnd end;
  try {
    body();
    end.cause = RunEnd::Cause::Returned;
  } catch (const platform::ProgramEnded& ended) {
    end.cause = RunEnd::Cause::ProgramEnded;
    end.exitCode = ended.exitCode;
  } catch (const platform::RunStopped& stopped) {
    // Any stop reason other than EndReached is reported as WaitingForKey, so a new reason would
    // need its own case here.
    end.cause = stopped.reason == platform::RunStopped::Reason::EndReached ? RunEnd::Cause::EndReached
                                                                           : RunEnd::Cause::WaitingForKey;
    end.time = stopped.time;
  }
  return end;
}

RunEnd RunInProcess(platform::Console& console, platform::Surface& surface) {
  return RunInProcess(console, surface, MainProgram);
}

RunEnd RunInProcess(platform::Console& console, platform::Surface& surface,
                    const std::function<void()>& body) {
  for (;;) {
    ResetAndInstall(console, surface);
    try {
      return RunUntilEnd(body);
    } catch (const platform::GameRestarted&) {
      // The console runs the game again from its start: a screen as fresh as the first
      // run's, so that the frame buffer's versions come out the same.
      surface.Frame() = platform::FrameBuffer();
    }
  }
}

}  // namespace programs
