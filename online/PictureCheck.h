#pragma once
// Proof that both screens agree: at the first console call at or after every 100 ms of
// game time, each machine hashes its picture (with the game time and the frame buffer's
// version); the two compare their hashes as they play. Both pass the same console calls at
// the same game times, so the checkpoints fall on the same pictures.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "online/Protocol.h"
#include "platform/FrameBuffer.h"

namespace online {

// When the checkpoints fall: the first call at or after each multiple of Interval.
class Checkpoints {
 public:
  static constexpr std::uint64_t Interval = 100;
  // A console call at game time `now`: the checkpoint's hash when one falls here.
  std::optional<PictureHash> At(std::uint64_t now, const platform::FrameBuffer& screen, Side side);
  // The same without the hash: whether a checkpoint falls here (one known already).
  bool Falls(std::uint64_t now);

 private:
  std::uint64_t next_ = 0;
  // The last picture hashed: an unchanged frame buffer (the same version) is not hashed
  // again (a long timeline replayed spends most of its checkpoints on one still picture).
  std::optional<std::uint64_t> hashedVersion_;
  std::uint64_t hash_ = 0;
};

// This side's hashes and the other side's, compared as both arrive. Hashes lost with a
// connection, or too old to be kept, are never missed; a checkpoint that one side passed
// and the other did not is a difference, as a different picture is.
class HashComparison {
 public:
  // Hashes kept for comparing, on either side (200 s of game time).
  static constexpr std::size_t MaxWaiting = 2000;

  // Returns false once they differ from the other side's.
  bool Own(const PictureHash& hash) { return Add(own_, other_, hash, true); }
  bool Other(const PictureHash& hash) { return Add(other_, own_, hash, false); }
  std::uint64_t Compared() const { return compared_; }
  // The first checkpoint that differed.
  std::optional<std::uint32_t> Mismatch() const { return mismatch_; }

 private:
  struct Picture {
    std::uint32_t time;
    std::uint64_t version;
    std::uint64_t hash;
  };
  // Earliest first, one a time (a vector: std::map's code was more of the page's wasm).
  using Pictures = std::vector<Picture>;
  // own: `mine` are this side's, none of them missing (the other's may be lost).
  bool Add(Pictures& mine, Pictures& theirs, const PictureHash& hash, bool own);

  Pictures own_;    // not yet compared
  Pictures other_;  // not yet compared
  std::optional<std::uint32_t> settled_;    // the checkpoints up to here are done with
  std::uint64_t compared_ = 0;
  std::optional<std::uint32_t> mismatch_;
};

}  // namespace online
