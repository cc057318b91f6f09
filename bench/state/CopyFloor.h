#pragma once
// The floor of a design that keeps a state inside the process by copying it: a plain
// memcpy of as many bytes as the process's private writable memory holds.
#include <cstddef>
#include <vector>

namespace state_bench {

struct CopyTimes {
  std::vector<double> intoKeptBuffer;  // nanoseconds, into a buffer written before (a ring of states)
  std::vector<double> intoFreshPages;  // nanoseconds, into pages just mapped (their first faults included)
};

CopyTimes MeasureCopies(std::size_t bytes, int copies);

}  // namespace state_bench
