/*
 * Scans the status file line by line for the two memory figures; a missing line, or a file that
 * does not open, leaves its figure at 0.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace randomplay {

ResidentMemory ReadResidentMemory() {
  ResidentMemory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t kilobytes = 0;
    fields >> name >> kilobytes;
    if (name == "VmRSS:") memory.currentKilobytes = kilobytes;
    if (name == "VmHWM:") memory.peakKilobytes = kilobytes;
  }
  return memory;
}

}  // namespace randomplay
