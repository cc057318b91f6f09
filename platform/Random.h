#pragma once
// The random generator: a 32-bit linear congruential generator, seeded from the time of
// day. Its whole state is the seed, so a run replays exactly from the same clock.
#include <cstdint>

namespace platform {

class RandomGenerator {
 public:
  void Seed(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t State() const { return seed_; }
  // Uniform in 0 .. range - 1, from the high bits of the next state.
  std::uint16_t Next(std::uint16_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
  }

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace platform
