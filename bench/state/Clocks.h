#pragma once
// The clocks the figures are taken on, in nanoseconds: the steady clock, which every
// process of the benchmark shares (a keep and a restore are timed across processes), and
// the CPU time of the calling thread, which is its process's: the game's processes have
// one thread.
#include <time.h>

#include <cstdint>

namespace state_bench {

inline std::int64_t ReadClock(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline std::int64_t SteadyNow() {
  return ReadClock(CLOCK_MONOTONIC);
}
inline std::int64_t CpuNow() {
  return ReadClock(CLOCK_THREAD_CPUTIME_ID);
}

}  // namespace state_bench
