#include "tools/runner/CommandLine.h"

#include <variant>

#include "programs/CommandLine.h"
#include "programs/Quoting.h"
#include "tools/runner/ScriptFile.h"
#include "tools/runner/ScriptReader.h"

namespace runner {

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
  std::string path;
  const programs::Program program = {
      .name = "paletki-script",
      .forms = {"SCRIPT"},
      .description =
          "Plays the game headless on a virtual clock, with the timed keys of SCRIPT, writes the\n"
          "snapshots it asks for and prints what the game printed; the exit code is the game's.",
      .options = {},
      .operands = {{"SCRIPT", programs::Stores(path)}},
  };
  if (const auto exitCode = programs::ReadCommandLine(program, arguments, out, err)) return *exitCode;
  // The file name is outside input too: messages show it escaped, as they show its words.
  const std::string name = programs::EscapedForMessage(path);
  const auto file = ReadScriptFile(path);
  if (const auto* problem = std::get_if<ScriptFileProblem>(&file)) {
    err << name << ": cannot read the script: " << problem->message << "\n";
    return UsageExitCode;
  }
  // Read twice: checked whole first, so that nothing of a malformed script runs, and its
  // input again as the run goes, so that a long script is not held in memory twice over.
  const std::string& text = std::get<std::string>(file);
  const ScriptReading reading = CheckScript(text, name);
  if (reading.error) {
    err << DescribeError(*reading.error, name) << "\n";
    return UsageExitCode;
  }
  ScriptInput input(text, name);
  const RunResult result = RunScript(reading.script, input, options);
  out << result.output;
  if (result.reason == StopReason::WaitingForKey) out << "waiting for a key at " << result.time << " ms\n";
  out.flush();
  if (result.reason == StopReason::SnapshotFailed) err << result.error << "\n";
  return result.exitCode;
}

}  // namespace runner
