#pragma once
// The pictures a host showed, each named by the game time it showed and the frame buffer's
// version then (the version counts the drawing, so it is the same in a replay), with the
// picture's hash; and the runner's own picture at each of those points, for the proof that
// a replay shows what the person saw.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/FrameBuffer.h"

namespace platform::recording {

struct ShownPicture {
  std::uint64_t gameTime = 0;
  std::uint64_t version = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const ShownPicture&, const ShownPicture&) = default;
};

// A hash as 16 hex digits.
std::string HashText(std::uint64_t hash);

// A picture as a line of a pictures file (`--record-frames`): "frame GAMETIME VERSION HASH",
// the hash in 16 hex digits.
std::string ShownPictureLine(const ShownPicture& picture);

// A pictures file read back; the first malformed line's number and what is wrong with it.
struct ShownPicturesProblem {
  int line = 0;
  std::string message;
};
std::variant<std::vector<ShownPicture>, ShownPicturesProblem> ReadShownPictures(std::string_view text);

// Follows a run on the virtual console and hashes its screen at each point where the host
// showed a picture. The points come in the order shown, so in order of game time and
// version, as the run passes them.
class PictureFollower {
 public:
  PictureFollower(const std::vector<ShownPicture>& shown, const FrameBuffer& screen);

  // The run stands at `gameTime`, the screen holding what was drawn up to there: a point
  // where a picture could be shown (every poll and key read, every move of the clock).
  void At(std::uint64_t gameTime);

  // The replay's hash for each picture shown, in order; nothing for a point the run passed
  // without standing there, or never reached.
  const std::vector<std::optional<std::uint64_t>>& Hashes() const { return hashes_; }
  // The first picture whose hash differs (or that the run never stood at), if any.
  std::optional<std::size_t> FirstDifference() const;
  // The replay's own picture where it first differs from the one shown (for a point the
  // run never stood at, its first picture past it), and the game time and version of it.
  const std::optional<FrameBuffer::Pixels>& FirstDifferingPicture() const { return firstDiffering_; }
  std::pair<std::uint64_t, std::uint64_t> FirstDifferingPoint() const { return firstDifferingAt_; }

 private:
  const std::vector<ShownPicture>& shown_;
  const FrameBuffer& screen_;
  std::vector<std::optional<std::uint64_t>> hashes_;
  std::size_t next_ = 0;
  std::optional<std::size_t> firstDifference_;  // among the points passed
  std::optional<FrameBuffer::Pixels> firstDiffering_;
  std::pair<std::uint64_t, std::uint64_t> firstDifferingAt_{};
};

}  // namespace platform::recording
