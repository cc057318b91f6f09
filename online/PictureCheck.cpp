#include "online/PictureCheck.h"

#include <algorithm>
#include <iterator>

#include "platform/FrameHash.h"

namespace online {

std::optional<PictureHash> Checkpoints::At(std::uint64_t now, const platform::FrameBuffer& screen,
                                           Side side) {
  if (!Falls(now)) return std::nullopt;
  if (hashedVersion_ != screen.Version()) {
    hashedVersion_ = screen.Version();
    hash_ = platform::HashFrame(screen);
  }
  return PictureHash{side, static_cast<std::uint32_t>(now), screen.Version(), hash_};
}

bool Checkpoints::Falls(std::uint64_t now) {
  if (now < next_) return false;
  next_ = (now / Interval + 1) * Interval;
  return true;
}

bool HashComparison::Add(Pictures& mine, Pictures& theirs, const PictureHash& hash, bool own) {
  if (mismatch_) return false;
  // Older than what is settled: compared already, or lost with a connection.
  if (settled_ && hash.time <= *settled_) return true;
  // The first of `pictures` at or after the hash's time.
  const auto FirstFrom = [&hash](Pictures& pictures) {
    return std::lower_bound(pictures.begin(), pictures.end(), hash.time,
                            [](const Picture& picture, std::uint32_t time) { return picture.time < time; });
  };
  const auto match = FirstFrom(theirs);
  if (match == theirs.end() || match->time != hash.time) {
    if (mine.size() >= MaxWaiting) {
      settled_ = mine.front().time;
      mine.erase(mine.begin());
    }
    const auto place = FirstFrom(mine);
    if (place != mine.end() && place->time == hash.time) {
      *place = {hash.time, hash.version, hash.hash};
    } else {
      mine.insert(place, {hash.time, hash.version, hash.hash});
    }
    // The other's before this one of ours, that we never passed: a checkpoint one side
    // passed and the other did not is a difference too.
    if (own && !theirs.empty() && theirs.front().time < hash.time) {
      mismatch_ = theirs.front().time;
      return false;
    }
    return true;
  }
  const bool same = match->version == hash.version && match->hash == hash.hash;
  theirs.erase(theirs.begin(), std::next(match));
  mine.erase(mine.begin(), FirstFrom(mine));
  settled_ = hash.time;
  ++compared_;
  if (!same) mismatch_ = hash.time;
  return same;
}

}  // namespace online
