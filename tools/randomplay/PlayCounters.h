#pragma once
// What random play has seen: the figures it reports.
#include <array>
#include <cstdint>

namespace randomplay {

struct PlayCounters {
  std::uint64_t frames = 0;
  std::uint64_t keyReads = 0;  // ReadKey calls, one per key byte taken
  std::uint64_t titleScreens = 0;
  std::uint64_t levelMenus = 0;
  std::uint64_t twoPlayerMatches = 0;
  std::array<std::uint64_t, 3> computerMatches{};  // by level
  std::uint64_t rallies = 0;
  std::uint64_t points = 0;
  std::uint64_t escapesAfterPoints = 0;
  std::array<std::uint64_t, 4> victories{};  // by Winner: none, left, right, computer
  std::uint64_t longestRallyHits = 0;
  std::int64_t lowestFrameDelay = 1000;
  std::int64_t highestFrameDelay = 0;
  std::uint64_t framesAtFloor = 0;  // frames paced at the shortest pause
  std::uint64_t keysDuringStarField = 0;
  std::uint64_t keysDuringGrid = 0;
  std::uint64_t clippedStarFieldPixels = 0;
  std::uint64_t clippedGridPixels = 0;

  void Add(const PlayCounters& other);
};

}  // namespace randomplay
