#include "platform/host/SharpScaling.h"

#include <algorithm>
#include <cstddef>

namespace platform::host {
namespace {

constexpr int Whole = 256;

// For each game pixel, the first and last output pixel whose sample takes any of it. A game
// pixel that no output pixel shows (on a place smaller than the picture) gets the first of
// the next one shown and the last of the one before, so that a range of game pixels maps to
// the output pixels that show any of them, and to none when none does.
void Reach(const std::vector<AxisSample>& samples, int gamePixels, std::vector<int>& first,
           std::vector<int>& last) {
  const auto size = static_cast<std::size_t>(gamePixels);
  const int none = static_cast<int>(samples.size());
  first.assign(size, none);
  last.assign(size, -1);
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    const AxisSample& sample = samples[static_cast<std::size_t>(i)];
    const int through = sample.weight < Whole ? sample.first + 1 : sample.first;
    for (int game = sample.first; game <= through; ++game) {
      first[static_cast<std::size_t>(game)] = std::min(first[static_cast<std::size_t>(game)], i);
      last[static_cast<std::size_t>(game)] = std::max(last[static_cast<std::size_t>(game)], i);
    }
  }
  for (std::size_t game = size; game-- > 1;)
    first[game - 1] = std::min(first[game - 1], first[game]);
  for (std::size_t game = 1; game < size; ++game)
    last[game] = std::max(last[game], last[game - 1]);
}

}  // namespace

std::vector<AxisSample> SharpSamples(int gamePixels, int outputPixels) {
  std::vector<AxisSample> samples;
  if (gamePixels <= 0 || outputPixels <= 0) return samples;
  samples.reserve(static_cast<std::size_t>(outputPixels));
  const long long factor = PrescaleFactor(gamePixels, outputPixels);
  const long long texels = factor * gamePixels;
  const long long denominator = 2LL * outputPixels;
  for (long long i = 0; i < outputPixels; ++i) {
    // The output pixel's centre in the scaled-up picture, in texels from the first texel's
    // centre: (i + 1/2) * texels / outputPixels - 1/2, never negative since the scaled-up
    // picture is at least as large as the output.
    const long long numerator = (2 * i + 1) * texels - outputPixels;
    const long long texel = numerator / denominator;
    const long long beyond = numerator % denominator;
    const int game = static_cast<int>(texel / factor);
    const bool nextIsAnother = texel + 1 < texels && (texel + 1) / factor != game;
    int weight = Whole;
    if (nextIsAnother) {
      weight = static_cast<int>((Whole * (denominator - beyond) + outputPixels) / denominator);
    }
    if (weight <= 0) {
      samples.push_back({game + 1, Whole});
    } else {
      samples.push_back({game, std::min(weight, Whole)});
    }
  }
  return samples;
}

SharpPicture::SharpPicture(const PixelPalette& palette, const PictureRect& place)
    : palette_(palette),
      place_(place),
      columns_(SharpSamples(ScreenWidth, place.width)),
      rows_(SharpSamples(ScreenHeight, place.height)) {
  Reach(columns_, ScreenWidth, firstColumn_, lastColumn_);
  Reach(rows_, ScreenHeight, firstRow_, lastRow_);
}

PictureRect SharpPicture::Paint(const FrameBuffer& screen, PixelBuffer target, int left, int top, int right,
                                int bottom) const {
  if (place_.width <= 0 || place_.height <= 0) return {};
  const int x0 = firstColumn_[static_cast<std::size_t>(left)];
  const int x1 = lastColumn_[static_cast<std::size_t>(right)];
  const int y0 = firstRow_[static_cast<std::size_t>(top)];
  const int y1 = lastRow_[static_cast<std::size_t>(bottom)];
  if (x1 < x0 || y1 < y0) return {};

  const std::uint8_t* pixels = screen.Data().data();
  const auto rowColour = [this](const std::uint8_t* row, const AxisSample& column) {
    const std::uint32_t own = palette_[row[column.first]];
    return column.weight == Whole ? own : MixPixels(own, palette_[row[column.first + 1]], column.weight);
  };
  for (int y = y0; y <= y1; ++y) {
    const AxisSample& row = rows_[static_cast<std::size_t>(y)];
    const std::uint8_t* upper = pixels + static_cast<std::ptrdiff_t>(row.first) * ScreenWidth;
    std::uint32_t* to =
        target.pixels + static_cast<std::ptrdiff_t>(place_.y + y) * target.stride + place_.x + x0;
    if (row.weight == Whole) {
      for (int x = x0; x <= x1; ++x)
        *to++ = rowColour(upper, columns_[static_cast<std::size_t>(x)]);
    } else {
      const std::uint8_t* lower = upper + ScreenWidth;
      for (int x = x0; x <= x1; ++x) {
        const AxisSample& column = columns_[static_cast<std::size_t>(x)];
        *to++ = MixPixels(rowColour(upper, column), rowColour(lower, column), row.weight);
      }
    }
  }
  return {place_.x + x0, place_.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace platform::host
