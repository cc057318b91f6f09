// The lockstep's queue over one vector holds what std::deque would, in the same order,
// through every way the lockstep uses it: each step of a long mixed run compared with a
// deque's (the places taken out are given back as they reach half the vector).
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "online/WaitingQueue.h"

namespace {

struct Mix {
  const char* name;
  int pushes;   // of every 16 steps, how many add one item
  int appends;  // add three at once
  int clears;   // empty it
};

class WaitingQueueTest : public testing::TestWithParam<Mix> {};

TEST_P(WaitingQueueTest, HoldsWhatADequeHolds) {
  online::WaitingQueue<std::vector<int>> queue;
  std::deque<std::vector<int>> deque;
  std::uint32_t random = 12345;
  for (int step = 0; step < 20000; ++step) {
    random = random * 1103515245u + 12345u;
    const int roll = static_cast<int>((random >> 16) % 16);
    if (roll < GetParam().pushes) {
      queue.push_back({step});
      deque.push_back({step});
    } else if (roll < GetParam().pushes + GetParam().appends) {
      const std::vector<std::vector<int>> three = {{step, 1}, {step, 2}, {step, 3}};
      queue.append(three.begin(), three.end());
      deque.insert(deque.end(), three.begin(), three.end());
    } else if (roll < GetParam().pushes + GetParam().appends + GetParam().clears) {
      queue.clear();
      deque.clear();
    } else if (!deque.empty()) {
      // Taken as the lockstep takes an input: moved out of the front, then popped.
      const std::vector<int> taken = std::move(queue.front());
      ASSERT_EQ(taken, deque.front()) << "step " << step;
      queue.pop_front();
      deque.pop_front();
    }
    ASSERT_EQ(queue.size(), deque.size()) << "step " << step;
    ASSERT_EQ(queue.empty(), deque.empty()) << "step " << step;
    if (!deque.empty()) {
      ASSERT_EQ(queue.front(), deque.front()) << "step " << step;
      ASSERT_EQ(queue.back(), deque.back()) << "step " << step;
    }
    if (step % 97 == 0) {
      ASSERT_EQ(std::vector<std::vector<int>>(queue.begin(), queue.end()),
                std::vector<std::vector<int>>(deque.begin(), deque.end()))
          << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Online, WaitingQueueTest,
                         testing::Values(Mix{"MostlyTaken", 5, 1, 0}, Mix{"Balanced", 7, 1, 0},
                                         Mix{"Growing", 9, 2, 0}, Mix{"Cleared", 8, 1, 1}),
                         [](const testing::TestParamInfo<Mix>& mix) { return mix.param.name; });

}  // namespace
