#include "platform/posix/LineFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::posix {

std::unique_ptr<LineFile> LineFile::Create(const std::string& path, std::string& problem) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LineFile>(new LineFile(descriptor));
}

LineFile::~LineFile() {
  close(descriptor_);
}

std::optional<std::string> LineFile::Write(std::string_view text) {
  if (failed_) return std::nullopt;
  // A file takes a short piece whole; should the system take only part (a disk filling up),
  // the rest goes after it, or the failure is told.
  while (!text.empty()) {
    const ssize_t written = write(descriptor_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      return written < 0 ? std::strerror(errno) : "the file takes nothing more";
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace platform::posix
