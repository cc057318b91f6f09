/*
 * Sorts its own copy of the samples, so the caller's order stays untouched.
 */
#include "bench/state/Summary.h"

#include <algorithm>

namespace state_bench {

Summary Summarize(std::vector<double> samples) {
  // back() and the median's indexing need at least one element; empty input gives all zeros.
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  const std::size_t count = samples.size();
  // Even counts average the middle pair: 1, 2, 4, 9 gives 3.
  const double median =
      count % 2 == 1 ? samples[count / 2] : (samples[count / 2 - 1] + samples[count / 2]) / 2;
  return {median, samples.back(), count};
}

}  // namespace state_bench
