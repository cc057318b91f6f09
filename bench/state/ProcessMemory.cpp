/*
 * Scans the kernel's per-process memory accounts as text, line by line. One function returns the
 * first matching total of a given process, the other sums resident sizes over the caller's own
 * mappings, and both give nullopt if no such figure was read.
 */
#include "bench/state/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace state_bench {

namespace {

// "Name:   123 kB" as bytes, when the line is of that field.
std::optional<std::uint64_t> FieldBytes(const std::string& line, const std::string& name) {
  if (line.rfind(name, 0) != 0) return std::nullopt;
  // Extraction skips the padding and stops before the unit: "Rss:   12 kB" gives 12, returned as
  // 12288.
  std::istringstream fields(line.substr(name.size()));
  std::uint64_t kilobytes = 0;
  if (!(fields >> kilobytes)) return std::nullopt;
  return kilobytes * 1024;
}

}  // namespace

std::optional<std::uint64_t> PrivateDirtyBytes(pid_t process) {
  std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (const auto bytes = FieldBytes(line, "Private_Dirty:")) return bytes;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> PrivateWritableBytes() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  std::uint64_t total = 0;
  bool counted = false;
  bool privateWritable = false;
  while (std::getline(smaps, line)) {
    // A mapping's header: "start-end perms offset device inode [path]"; its fields follow.
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    // "Rss: 1234 kB" also has a four-character second word, so the dash test is needed too.
    if (range.find('-') != std::string::npos && permissions.size() == 4) {
      privateWritable = permissions[1] == 'w' && permissions[3] == 'p';
      continue;
    }
    if (const auto bytes = FieldBytes(line, "Rss:")) {
      // Set for read-only and shared mappings too, so a total of 0 differs from an unreadable
      // file.
      counted = true;
      if (privateWritable) total += *bytes;
    }
  }
  if (!counted) return std::nullopt;
  return total;
}

}  // namespace state_bench
