#include "online/PictureCheck.h"

#include "platform/FrameHash.h"

namespace online {

std::optional<PictureHash> Checkpoints::At(std::uint64_t now, const platform::FrameBuffer& screen,
                                           Side side) {
  if (now < next_) return std::nullopt;
  next_ = (now / Interval + 1) * Interval;
  if (hashedVersion_ != screen.Version()) {
    hashedVersion_ = screen.Version();
    hash_ = platform::HashFrame(screen);
  }
  return PictureHash{side, static_cast<std::uint32_t>(now), screen.Version(), hash_};
}

bool HashComparison::Add(std::map<std::uint32_t, Picture>& mine, std::map<std::uint32_t, Picture>& theirs,
                         const PictureHash& hash, bool own) {
  if (mismatch_) return false;
  // Older than what is settled: compared already, or lost with a connection.
  if (settled_ && hash.time <= *settled_) return true;
  const auto match = theirs.find(hash.time);
  if (match == theirs.end()) {
    if (mine.size() >= MaxWaiting) {
      settled_ = mine.begin()->first;
      mine.erase(mine.begin());
    }
    mine[hash.time] = {hash.version, hash.hash};
    // The other's before this one of ours, that we never passed: a checkpoint one side
    // passed and the other did not is a difference too.
    if (own && !theirs.empty() && theirs.begin()->first < hash.time) {
      mismatch_ = theirs.begin()->first;
      return false;
    }
    return true;
  }
  const bool same = match->second.version == hash.version && match->second.hash == hash.hash;
  theirs.erase(theirs.begin(), std::next(match));
  mine.erase(mine.begin(), mine.lower_bound(hash.time));
  settled_ = hash.time;
  ++compared_;
  if (!same) mismatch_ = hash.time;
  return same;
}

}  // namespace online
