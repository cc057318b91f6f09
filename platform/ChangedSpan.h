#pragma once
// What changed in one row of the picture since it was last shown, so that a host repaints
// and sends only that.
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/FrameBuffer.h"

namespace platform {

// Columns [left, right] of a row, both included.
struct ColumnSpan {
  int left = 0;
  int right = 0;
  friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// The span from the first to the last column where two rows of 640 pixels differ; nothing
// when they are equal.
inline std::optional<ColumnSpan> ChangedSpan(const std::uint8_t* now, const std::uint8_t* before) {
  if (std::memcmp(now, before, ScreenWidth) == 0) return std::nullopt;
  int left = 0;
  while (now[left] == before[left])
    ++left;
  int right = ScreenWidth - 1;
  while (now[right] == before[right])
    --right;
  return ColumnSpan{left, right};
}

}  // namespace platform
