// paletki-online-replay SCRIPT: plays a runner script (an online game's timeline, as the
// page gives it) on the virtual console and prints the picture hashes at the online
// checkpoints, one "TIME VERSION HASH" a line, as the players' machines computed them.
#include <cstdio>
#include <string>
#include <variant>

#include "online/ReplayConsole.h"
#include "platform/Surface.h"
#include "platform/recording/ScriptFile.h"
#include "platform/recording/ScriptReader.h"
#include "programs/InProcessRun.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paletki-online-replay SCRIPT\n");
    return 2;
  }
  const auto file = platform::recording::ReadScriptFile(argv[1]);
  if (const auto* problem = std::get_if<platform::recording::ScriptFileProblem>(&file)) {
    std::fprintf(stderr, "%s: cannot read the script: %s\n", argv[1], problem->message.c_str());
    return 2;
  }
  const platform::recording::ScriptReading reading =
      platform::recording::ParseScript(std::get<std::string>(file), argv[1]);
  if (reading.error) {
    std::fprintf(stderr, "%s\n", platform::recording::DescribeError(*reading.error, argv[1]).c_str());
    return 2;
  }
  platform::Surface surface;
  online::ReplayConsole console(reading.script.timeline, surface.Frame());
  const programs::RunEnd end = programs::RunInProcess(console, surface);
  for (const online::PictureHash& hash : console.Pictures())
    std::printf("%u %llu %016llx\n", hash.time, static_cast<unsigned long long>(hash.version),
                static_cast<unsigned long long>(hash.hash));
  return end.cause == programs::RunEnd::Cause::ProgramEnded ? end.exitCode : 0;
}
