/*
 * Times a memcpy of one source block, in each round first into a buffer that stays allocated and
 * then into a new mapping, and gathers the samples in nanoseconds.
 */
#include "bench/state/CopyFloor.h"

#include <sys/mman.h>

#include <cstring>

#include "bench/state/Clocks.h"

namespace state_bench {

namespace {

// Keeps the compiler from dropping a copy whose destination nobody reads.
void Used(void* destination) {
  asm volatile("" : : "r"(destination) : "memory");
}

}  // namespace

CopyTimes MeasureCopies(std::size_t bytes, int copies) {
  CopyTimes times;
  std::vector<unsigned char> source(bytes);
  std::vector<unsigned char> kept(bytes);
  for (std::size_t at = 0; at < bytes; ++at)
    source[at] = static_cast<unsigned char>(at * 131);
  // An untimed copy first, so that the first sample does not bear cold caches alone.
  std::memcpy(kept.data(), source.data(), bytes);
  for (int copy = 0; copy < copies; ++copy) {
    const std::int64_t started = SteadyNow();
    std::memcpy(kept.data(), source.data(), bytes);
    Used(kept.data());
    times.intoKeptBuffer.push_back(static_cast<double>(SteadyNow() - started));

    void* fresh = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Only this round's fresh sample is dropped, so intoFreshPages can end up shorter than
    // intoKeptBuffer.
    if (fresh == MAP_FAILED) continue;
    // Started after mmap and read before munmap: the page faults count, the two calls do not.
    const std::int64_t freshStarted = SteadyNow();
    std::memcpy(fresh, source.data(), bytes);
    Used(fresh);
    times.intoFreshPages.push_back(static_cast<double>(SteadyNow() - freshStarted));
    munmap(fresh, bytes);
  }
  return times;
}

}  // namespace state_bench
