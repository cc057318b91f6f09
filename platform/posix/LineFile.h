#pragma once
// A file the program writes as it runs (a recording, the pictures' hashes): each piece of
// whole lines with one write(), nothing held back in a buffer, so that whatever ends the
// program leaves whole lines behind. After the first failure (a full disk) nothing more is
// written; the caller says so, and the program goes on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::posix {

class LineFile {
 public:
  // Creates or empties the file at `path`; nullptr and the reason when that cannot be done.
  static std::unique_ptr<LineFile> Create(const std::string& path, std::string& problem);
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Writes `text`. The reason, the first time it cannot; nothing once writing has failed.
  std::optional<std::string> Write(std::string_view text);
  bool Failed() const { return failed_; }

 private:
  explicit LineFile(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
  bool failed_ = false;
};

}  // namespace platform::posix
