#include "tools/runner/CommandLine.h"

#include <variant>

#include "tools/runner/ScriptFile.h"
#include "tools/runner/ScriptReader.h"

namespace runner {

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
  if (arguments.size() != 1 || arguments[0].empty()) {
    err << "usage: paletki-script SCRIPT\n";
    return UsageExitCode;
  }
  const std::string& name = arguments[0];
  const auto file = ReadScriptFile(name);
  if (const auto* problem = std::get_if<ScriptFileProblem>(&file)) {
    err << name << ": cannot read the script: " << problem->message << "\n";
    return UsageExitCode;
  }
  const ScriptReading reading = ParseScript(std::get<std::string>(file), name);
  if (reading.error) {
    err << DescribeError(*reading.error, name) << "\n";
    return UsageExitCode;
  }

  const RunResult result = RunScript(reading.script, options);
  out << result.output;
  if (result.reason == StopReason::WaitingForKey) out << "waiting for a key at " << result.time << " ms\n";
  out.flush();
  if (result.reason == StopReason::SnapshotFailed) err << result.error << "\n";
  return result.exitCode;
}

}  // namespace runner
