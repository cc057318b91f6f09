/*
 * Brings a script from disk into memory under a size limit and hands it to the parser.
 * ReadScriptFile gives either the bytes or a problem with its message; LoadScript writes that
 * problem, or the parser's error, to the caller's stream and returns a script only when both steps
 * succeed.
 */
#include "platform/recording/ScriptFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/recording/Quoting.h"
#include "platform/recording/ScriptReader.h"

namespace platform::recording {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t Mebibyte = 1u << 20;
  // Only an exact multiple is shortened: 67108864 gives "64 MiB", 1000 gives "1000 bytes".
  if (bytes % Mebibyte == 0) return std::to_string(bytes / Mebibyte) + " MiB";
  return std::to_string(bytes) + " bytes";
}

ScriptFileProblem TooLarge(std::size_t mostBytes) {
  return {TooLargeMessage(mostBytes)};
}

}  // namespace

std::string TooLargeMessage(std::size_t mostBytes) {
  return "it is larger than " + SizeText(mostBytes) + ", far more than any script";
}

std::variant<std::string, ScriptFileProblem> ReadScriptFile(const std::string& path, std::size_t mostBytes) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) return ScriptFileProblem{std::strerror(errno)};
  // A plain file tells its size at once; a device or a pipe is read up to the limit.
  std::error_code failed;
  // When file_size fails it returns the largest value, which would pass for a huge file; testing
  // failed after it lets such a file go on to the read loop.
  if (std::filesystem::is_regular_file(path, failed) &&
      std::filesystem::file_size(path, failed) > mostBytes && !failed) {
    return TooLarge(mostBytes);
  }
  std::string text;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) {
    // The text never grows past mostBytes, so this subtraction cannot wrap below zero.
    if (got > mostBytes - text.size()) return TooLarge(mostBytes);
    text.append(block, got);
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells a half-read
  // script from a whole one.
  if (std::ferror(in.get())) return ScriptFileProblem{std::strerror(errno)};
  return text;
}

std::optional<Script> LoadScript(const std::string& path, std::ostream& err) {
  const auto file = ReadScriptFile(path);
  if (const auto* problem = std::get_if<ScriptFileProblem>(&file)) {
    err << EscapedForMessage(path) << ": cannot read the script: " << problem->message << "\n";
    return std::nullopt;
  }
  ScriptReading reading = ParseScript(std::get<std::string>(file), path);
  if (reading.error) {
    err << DescribeError(*reading.error, path) << "\n";
    return std::nullopt;
  }
  return std::move(reading.script);
}

}  // namespace platform::recording
