/*
 * Writes and reads lines that name each shown picture by game time, screen version and hash, and
 * compares a replay's screen with such a list. PictureFollower walks the list once, in step with
 * the replay: each call of At moves past the points the replay has reached, keeps the hashes it
 * computed, and copies the screen at the first difference.
 */
#include "platform/recording/ShownPictures.h"

#include <tuple>

#include "platform/FrameHash.h"
#include "platform/recording/Quoting.h"

namespace platform::recording {
namespace {

// A number of the given base, digits only, that fits 64 bits.
std::optional<std::uint64_t> Number(std::string_view word, int base) {
  // The length limit stands in for an overflow check: 16 hex digits are exactly 64 bits, and the
  // largest 19-digit decimal is below 2^64. Leading zeros count towards it.
  if (word.empty() || word.size() > (base == 16 ? 16u : 19u)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : word) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace

std::string HashText(std::uint64_t hash) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit back, so small hashes keep their leading zeros: 0x1f ends in "001f"
  // after twelve more zeros. ReadShownPictures insists on all 16 digits.
  for (std::size_t i = 16; i-- > 0; hash >>= 4)
    text[i] = Digits[hash & 0xF];
  return text;
}

std::string ShownPictureLine(const ShownPicture& picture) {
  return "frame " + std::to_string(picture.gameTime) + " " + std::to_string(picture.version) + " " +
         HashText(picture.hash) + "\n";
}

std::variant<std::vector<ShownPicture>, ShownPicturesProblem> ReadShownPictures(std::string_view text) {
  std::vector<ShownPicture> pictures;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view whole = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (whole.empty()) continue;
    std::vector<std::string_view> words;
    // Splits at every single space, so two in a row leave an empty word between them and the count
    // of four no longer fits. A line that is not empty yields at least one word, which makes
    // words[0] valid below.
    for (std::string_view line = whole; !line.empty();) {
      const std::size_t space = line.find(' ');
      words.push_back(line.substr(0, space));
      line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    }
    const auto time = words.size() == 4 ? Number(words[1], 10) : std::nullopt;
    const auto version = words.size() == 4 ? Number(words[2], 10) : std::nullopt;
    const auto hash = words.size() == 4 && words[3].size() == 16 ? Number(words[3], 16) : std::nullopt;
    if (words[0] != "frame" || !time || !version || !hash) {
      return ShownPicturesProblem{
          number, "not a picture's line: want 'frame GAMETIME VERSION HASH', got " + QuotedForMessage(whole)};
    }
    const ShownPicture picture{*time, *version, *hash};
    // Time decides first, then version; equal points are allowed. PictureFollower depends on this
    // order, as it never goes back in the list.
    if (!pictures.empty() && std::make_tuple(picture.gameTime, picture.version) <
                                 std::make_tuple(pictures.back().gameTime, pictures.back().version)) {
      return ShownPicturesProblem{number, "a picture before the one above it"};
    }
    pictures.push_back(picture);
  }
  return pictures;
}

PictureFollower::PictureFollower(const std::vector<ShownPicture>& shown, const FrameBuffer& screen)
    : shown_(shown), screen_(screen), hashes_(shown.size()) {}

// Call it with points that do not go back. With (100, 5) next in the list, a call at (90, 4) does
// nothing, one at (100, 5) compares hashes, and one at (120, 5) passes it as missed.
void PictureFollower::At(std::uint64_t gameTime) {
  const auto here = std::make_tuple(gameTime, screen_.Version());
  // Points already passed were never stood at: they stay without a hash.
  while (next_ < shown_.size() && std::make_tuple(shown_[next_].gameTime, shown_[next_].version) < here) {
    if (!firstDifference_) {
      // The replay's first picture past the point stands in for it.
      firstDifference_ = next_;
      firstDiffering_ = screen_.Data();
      firstDifferingAt_ = {gameTime, screen_.Version()};
    }
    ++next_;
  }
  std::optional<std::uint64_t> hash;
  while (next_ < shown_.size() && std::make_tuple(shown_[next_].gameTime, shown_[next_].version) == here) {
    // Hashed only when a listed point matches, and once for all entries that share it.
    if (!hash) hash = HashFrame(screen_);
    if (*hash != shown_[next_].hash && !firstDifference_) {
      firstDifference_ = next_;
      firstDiffering_ = screen_.Data();
      firstDifferingAt_ = {gameTime, screen_.Version()};
    }
    hashes_[next_++] = hash;
  }
}

// A listed point not yet reached counts as a difference too, so the answer is final only after the
// replay's last At.
std::optional<std::size_t> PictureFollower::FirstDifference() const {
  if (firstDifference_) return firstDifference_;
  if (next_ < shown_.size()) return next_;  // never reached
  return std::nullopt;
}

}  // namespace platform::recording
