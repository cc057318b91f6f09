#pragma once
// Counts the game's calls to the console at one virtual time: past a limit, the game is
// taken to hang, since nothing it calls lets the clock move.
#include <cstdint>
#include <string>

#include "Violation.h"

namespace randomplay {

class ClockProgress {
 public:
  static constexpr std::uint64_t CallsWithoutProgressLimit = 100000;

  void Call(std::uint64_t now) {
    if (now != lastCallTime_) {
      lastCallTime_ = now;
      callsAtThisTime_ = 0;
    }
    if (++callsAtThisTime_ > CallsWithoutProgressLimit) {
      throw Violation{"the game calls the console " + std::to_string(CallsWithoutProgressLimit) +
                          " times without the clock moving",
                      now};
    }
  }

 private:
  std::uint64_t lastCallTime_ = 0;
  std::uint64_t callsAtThisTime_ = 0;
};

}  // namespace randomplay
