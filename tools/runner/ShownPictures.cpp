/*
 * Compares a run with a list of shown pictures by hashing the run's screen at their points, a
 * point being game time and screen version together. The index into the list only moves forward,
 * so both the list and the calls to At must go in rising order of points.
 */
#include "tools/runner/ShownPictures.h"

#include <tuple>

#include "platform/FrameHash.h"

namespace runner {

PictureFollower::PictureFollower(const std::vector<ShownPicture>& shown, const platform::FrameBuffer& screen)
    : shown_(shown), screen_(screen), hashes_(shown.size()) {}

void PictureFollower::At(std::uint64_t gameTime) {
  const auto here = std::make_tuple(gameTime, screen_.Version());
  // Points already passed were never stood at: they stay without a hash.
  while (next_ < shown_.size() && std::make_tuple(shown_[next_].gameTime, shown_[next_].version) < here)
    ++next_;
  std::optional<std::uint64_t> hash;
  while (next_ < shown_.size() && std::make_tuple(shown_[next_].gameTime, shown_[next_].version) == here) {
    // Entries sharing a point share one hash of the screen.
    if (!hash) hash = platform::HashFrame(screen_);
    hashes_[next_++] = hash;
  }
}

std::optional<std::size_t> PictureFollower::FirstDifference() const {
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (hashes_[i] != shown_[i].hash) return i;
  }
  return std::nullopt;
}

}  // namespace runner
