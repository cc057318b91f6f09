// Feeds arbitrary byte streams to the real game through the virtual console, for a bounded
// virtual time, with the invariant checks of random play. A violation, a crash or a hang
// is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "KeyStreamDecoder.h"
#include "tools/randomplay/RandomPlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const randomplay::RunReport report = randomplay::CheckTimeline(fuzz::DecodeKeyStream(data, size));
  if (report.violation) {
    std::fprintf(stderr, "violation at %llu ms: %s\n",
                 static_cast<unsigned long long>(report.violation->time), report.violation->message.c_str());
    std::abort();
  }
  return 0;
}
