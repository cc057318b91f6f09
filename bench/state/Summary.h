#pragma once
// A figure's samples as the table shows them: the median and the worst (the largest).
#include <cstddef>
#include <vector>

namespace state_bench {

struct Summary {
  double median = 0;
  double worst = 0;
  std::size_t samples = 0;
};

Summary Summarize(std::vector<double> samples);

}  // namespace state_bench
