// The game on the real screen and keyboard, alone or in a room online.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/Surface.h"
#include "platform/live/LiveConsole.h"
#include "platform/posix/Signals.h"
#include "platform/recording/ScriptFile.h"
#include "programs/LiveOnline.h"
#include "programs/LiveOptions.h"
#include "programs/LiveRecording.h"
#include "shell/MainProgram.h"

// Goes through all that can be refused first: the options, their clashes, the replay, then the
// files to write. The order matters because opening a recording empties its file, so a command
// line turned down before that leaves an existing one untouched.
int main(int argc, char** argv) {
  programs::LiveOptions options;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto exitCode =
          programs::ReadCommandLine(programs::LiveProgram(options), arguments, std::cout, std::cerr))
    return *exitCode;
  if (const char* problem = programs::OnlineConflict(options)) {
    std::cerr << "paletki: " << problem << "\n";
    return programs::UsageExitCode;
  }
  // A recording that cannot be read, or cannot be written, stops the program before
  // anything starts.
  std::optional<platform::VirtualTimeline> replay;
  if (!options.replay.empty()) {
    // Only the script clashes with a replay; --record-frames and --record-pictures may go with
    // one.
    if (!options.record.script.empty()) {
      std::cerr << "paletki: --record and --replay cannot go together\n";
      return programs::UsageExitCode;
    }
    auto script = platform::recording::LoadScript(options.replay, std::cerr);
    if (!script) return programs::UsageExitCode;
    replay = std::move(script->timeline);
  }
  // Static, like the surface and console below: MainProgram does not return, and a handler run by
  // exit() still uses the recording and the console.
  static std::unique_ptr<programs::LiveRecording> recording;
  if (options.record.Any()) {
    recording = programs::LiveRecording::Open(options.record);
    if (!recording) return programs::UsageExitCode;
  }
  // The recording is null when no file was asked for. A replay cannot be set here, since
  // OnlineConflict refuses one in a room.
  if (options.Online()) return programs::PlayOnline(options, recording.get());
  platform::posix::InstallSignalHandlers();
  static platform::Surface surface;
  static platform::live::LiveConsole console(surface.Frame());
  console.SetScaling(options.integerScale ? platform::host::Scaling::WholeFactor
                                          : platform::host::Scaling::Fill);
  // Attached before the replay and the game start, so that the first inputs and pictures are
  // recorded too.
  if (recording) recording->Attach(console);
  if (replay) console.StartReplay(std::move(*replay));
  platform::InstallPlatform(console, surface);
  MainProgram();
  return 0;
}
