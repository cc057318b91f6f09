/*
 * Both functions flush stdout themselves, because _Exit need not write out what is still buffered.
 */
#include "platform/posix/Process.h"

#include <cstdio>
#include <cstdlib>

namespace platform::posix {

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void EndProcess(int exitCode) {
  std::fflush(stdout);
  std::_Exit(exitCode);
}

}  // namespace platform::posix
