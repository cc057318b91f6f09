#pragma once
// The process's resident memory, as Linux reports it in /proc/self/status.
#include <cstdint>

namespace randomplay {

struct ResidentMemory {
  std::uint64_t currentKilobytes = 0;  // VmRSS
  std::uint64_t peakKilobytes = 0;     // VmHWM
};

ResidentMemory ReadResidentMemory();

}  // namespace randomplay
