#include "platform/FrameHash.h"

#include <array>
#include <bit>
#include <cstring>

namespace platform {
namespace {

constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;

// Eight pixels, the first in the lowest byte whatever the machine's byte order.
std::uint64_t Word(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * Multiplier;
  return hash ^ (hash >> 32);
}

}  // namespace

// FNV-1a's scheme eight pixels at a time, with a 64-bit odd multiplier, in four lanes that
// the processor works on side by side, folded at the end: fast enough for every present.
// Every step is one-to-one, so two pictures that differ in one pixel have different hashes.
std::uint64_t HashFrame(const FrameBuffer& frame) {
  constexpr std::size_t Lanes = 4;
  constexpr std::size_t Stride = Lanes * sizeof(std::uint64_t);
  const FrameBuffer::Pixels& pixels = frame.Data();
  static_assert(sizeof(FrameBuffer::Pixels) % Stride == 0);
  std::array<std::uint64_t, Lanes> lanes{0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x100000001B3ull,
                                         0x1B300000001ull};
  for (std::size_t at = 0; at < pixels.size(); at += Stride) {
    for (std::size_t lane = 0; lane < Lanes; ++lane)
      lanes[lane] = Mix(lanes[lane], Word(pixels.data() + at + lane * sizeof(std::uint64_t)));
  }
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < Lanes; ++lane)
    hash = Mix(hash, lanes[lane]);
  hash ^= hash >> 29;
  hash *= Multiplier;
  return hash ^ (hash >> 32);
}

}  // namespace platform
