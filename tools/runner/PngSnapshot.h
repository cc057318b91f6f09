#pragma once
// The screen as a 640 x 480 RGB PNG in the default palette's colours. The bytes depend on
// the pixels alone (no time stamp), so the same screen always gives the same file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameBuffer.h"
#include "platform/Palette.h"

namespace runner {

std::vector<std::uint8_t> EncodePng(const platform::FrameBuffer& screen);

// Writes the PNG to `file`; returns what went wrong, or nothing when it was written.
std::optional<std::string> WritePngSnapshot(const platform::FrameBuffer& screen,
                                            const std::filesystem::path& file);

// A PNG read back as RGB, for tests and tools that look at snapshots.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<platform::Rgb> pixels;  // row by row from the top left

  const platform::Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
std::optional<RgbPicture> ReadPngPicture(const std::filesystem::path& file);

}  // namespace runner
