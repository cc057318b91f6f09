#include "tools/runner/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "tools/runner/ScriptReader.h"

namespace runner {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or what went wrong.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& problem) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char block[4096];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0)
    text.append(block, got);
  if (std::ferror(in.get())) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  return text;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
  if (arguments.size() != 1 || arguments[0].empty()) {
    err << "usage: paletki-script SCRIPT\n";
    return UsageExitCode;
  }
  const std::string& name = arguments[0];
  std::string problem;
  const auto text = ReadWholeFile(name, problem);
  if (!text) {
    err << name << ": cannot read the script: " << problem << "\n";
    return UsageExitCode;
  }
  const ScriptReading reading = ParseScript(*text, name);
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
