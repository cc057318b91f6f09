#pragma once
// The visible screen: 640 x 480 palette indices. Every write is clipped here, so nothing
// the game draws beyond the edges can reach memory outside the buffer.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

class FrameBuffer {
 public:
  using Pixels = std::array<std::uint8_t, ScreenWidth * ScreenHeight>;

  FrameBuffer() { pixels_.fill(0); }

  static constexpr bool Contains(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
  }

  // Writes one pixel; a pixel off the screen is counted and dropped.
  void Plot(int x, int y, std::uint8_t colour) {
    if (!Contains(x, y)) {
      ++clipped_;
      return;
    }
    pixels_[static_cast<std::size_t>(y * ScreenWidth + x)] = colour & 0x0F;
    rowVersions_[static_cast<std::size_t>(y)] = ++version_;
  }

  // Fills the inclusive span [x1, x2] of row y, clipped.
  void FillRow(int y, int x1, int x2, std::uint8_t colour);

  void Fill(std::uint8_t colour) {
    pixels_.fill(colour & 0x0F);
    rowVersions_.fill(++version_);
  }

  // Colour at (x, y); 0 for a place off the screen.
  std::uint8_t At(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<std::size_t>(y * ScreenWidth + x)] : 0;
  }

  const Pixels& Data() const { return pixels_; }

  // Grows with every change, so a host can tell whether there is anything new to show.
  std::uint64_t Version() const { return version_; }
  // The version of the last change to row y (0 to ScreenHeight - 1): a host that showed
  // version v need look again only at the rows changed after it.
  std::uint64_t RowVersion(int y) const { return rowVersions_[static_cast<std::size_t>(y)]; }

  // Pixels that drawing asked for beyond the screen's edges and that were not drawn.
  std::uint64_t ClippedWrites() const { return clipped_; }

 private:
  Pixels pixels_;
  std::uint64_t version_ = 0;
  std::array<std::uint64_t, ScreenHeight> rowVersions_{};
  std::uint64_t clipped_ = 0;
};

}  // namespace platform
