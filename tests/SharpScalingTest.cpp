// The picture sharply scaled to a place that is not a whole multiple of it: compared with
// sharp bilinear computed here from its definition (the picture scaled up by the smallest
// whole factor that reaches the place, nearest-neighbour, then sampled linearly at each
// output pixel's centre), no edge of a game pixel spread over more than one output pixel;
// and the painter that repaints only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PixelOutput.h"
#include "platform/FrameBuffer.h"
#include "platform/Palette.h"
#include "platform/host/FrameToRgb.h"
#include "platform/host/PictureLayout.h"
#include "platform/host/PicturePainter.h"
#include "platform/host/SharpScaling.h"

namespace {

using platform::FrameBuffer;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::host::AxisSample;
using platform::host::FitPicture;
using platform::host::PictureRect;
using platform::host::Scaling;

using pixel_output::Untouched;
using Image = pixel_output::PixelOutput;

// Every pixel's colour depends on its place; long runs of one colour beside single pixels.
FrameBuffer Pattern() {
  FrameBuffer screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool run = (x / 9 + y / 7) % 3 == 0;
      screen.Plot(x, y, static_cast<std::uint8_t>(run ? (x / 9) % 16 : (x * 7 + y * 3) % 16));
    }
  }
  return screen;
}

int Channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// Sharp bilinear from its definition, in floating point: the channel `shift` of the output
// pixel (x, y) of a place of width x height.
double Expected(const FrameBuffer& screen, int width, int height, int x, int y, int shift) {
  const auto axis = [](int game, int output, int i) {
    const int factor = static_cast<int>(std::ceil(static_cast<double>(output) / game));
    const int texels = game * factor;
    // The centre of output pixel i in texels, the first texel's centre at 0, clamped.
    const double at = std::clamp((i + 0.5) * texels / output - 0.5, 0.0, texels - 1.0);
    const int texel = static_cast<int>(std::floor(at));
    const double fraction = at - texel;
    const int next = std::min(texel + 1, texels - 1);
    return std::tuple{texel / factor, next / factor, fraction};
  };
  const auto [left, right, across] = axis(ScreenWidth, width, x);
  const auto [top, bottom, down] = axis(ScreenHeight, height, y);
  const platform::host::PixelPalette palette = platform::host::MakePixelPalette(platform::host::XrgbOrder);
  const auto at = [&](int column, int row) { return Channel(palette[screen.At(column, row)], shift); };
  const double upper = at(left, top) * (1 - across) + at(right, top) * across;
  const double lower = at(left, bottom) * (1 - across) + at(right, bottom) * across;
  return upper * (1 - down) + lower * down;
}

struct Output {
  int width;
  int height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  friend void PrintTo(const Output& output, std::ostream* out) { *out << output.Name(); }
};

class SharpScalingOn : public testing::TestWithParam<Output> {};

TEST_P(SharpScalingOn, IsSharpBilinearAndLeavesTheBars) {
  const Output& output = GetParam();
  const FrameBuffer screen = Pattern();
  const PictureRect place = FitPicture(output.width, output.height, Scaling::Fill);
  Image image(output.width, output.height);
  platform::host::PicturePainter painter;
  painter.SetPlace(platform::host::MakePixelPalette(platform::host::XrgbOrder), place);
  painter.PaintAll(screen, image.Target());
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.width; ++x) {
      const bool inside =
          x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      if (!inside) {
        ASSERT_EQ(image.At(x, y), Untouched) << x << ", " << y;
        continue;
      }
      for (const int shift : {16, 8, 0}) {
        const double expected = Expected(screen, place.width, place.height, x - place.x, y - place.y, shift);
        // Weights in 256ths, rounded twice (across, then down): within two levels of 255.
        ASSERT_LE(std::abs(Channel(image.At(x, y), shift) - expected), 2.0)
            << x << ", " << y << " channel " << shift;
      }
    }
  }
}

// Laptop, desktop and phone screens (device pixels), a window, and outputs smaller than
// the picture.
INSTANTIATE_TEST_SUITE_P(Outputs, SharpScalingOn,
                         testing::Values(Output{1366, 768}, Output{1280, 800}, Output{1920, 1080},
                                         Output{1170, 2532}, Output{2532, 1170}, Output{1000, 700},
                                         Output{500, 400}, Output{200, 150}),
                         [](const testing::TestParamInfo<Output>& output) { return output.param.Name(); });

// Along either axis, of any length: every output pixel is one game pixel's own colour but
// where it straddles an edge, each edge is mixed into one output pixel at most, and at a
// whole multiple nothing is mixed.
TEST(SharpScaling, NoEdgeSpreadsOverMoreThanOneOutputPixel) {
  for (const int game : {ScreenWidth, ScreenHeight}) {
    for (int output = 100; output <= 4000; output += output < 1500 ? 1 : 7) {
      const std::vector<AxisSample> samples = platform::host::SharpSamples(game, output);
      ASSERT_EQ(static_cast<int>(samples.size()), output);
      const double scale = static_cast<double>(output) / game;
      std::vector<int> mixed(static_cast<std::size_t>(game), 0);
      for (int i = 0; i < output; ++i) {
        const AxisSample& sample = samples[static_cast<std::size_t>(i)];
        const double centre = (i + 0.5) / scale;  // in game pixels
        const bool ordered = i == 0 || sample.first >= samples[static_cast<std::size_t>(i - 1)].first;
        // A pixel of one colour has its centre within its game pixel (a whole texel's
        // rounding aside); a mixed one straddles the edge after its first game pixel.
        const bool placed =
            sample.weight == 256
                ? centre >= sample.first - 0.5 / scale && centre <= sample.first + 1 + 0.5 / scale
                : sample.weight > 0 && sample.first + 1 < game &&
                      std::abs(centre - (sample.first + 1)) < 1 / scale && output % game != 0;
        if (!ordered || !placed || sample.first < 0) {
          FAIL() << game << " on " << output << ": output pixel " << i << " takes " << sample.first << " at "
                 << sample.weight << "/256, its centre at " << centre;
        }
        if (sample.weight < 256) ++mixed[static_cast<std::size_t>(sample.first)];
      }
      for (int edge = 0; edge < game; ++edge)
        ASSERT_LE(mixed[static_cast<std::size_t>(edge)], 1) << game << " on " << output << ", edge " << edge;
    }
  }
}

TEST(SharpScaling, MixesEachChannelByItself) {
  using platform::host::MixPixels;
  EXPECT_EQ(MixPixels(0xFF00AA55u, 0x00FF5500u, 256), 0xFF00AA55u);
  EXPECT_EQ(MixPixels(0xFF00AA55u, 0x00FF5500u, 128), 0x8080802Bu);
  EXPECT_EQ(MixPixels(0xFFFFFFFFu, 0xFFFFFFFFu, 77), 0xFFFFFFFFu);  // an opaque alpha stays opaque
  EXPECT_EQ(MixPixels(0x000000FFu, 0x00000000u, 64), 0x00000040u);
}

// Only what changed is painted again, and the result is the whole picture painted anew; the
// rectangles painted hold every output pixel that changed, and little more.
struct ChangeCase {
  Output output;
  std::vector<std::pair<int, int>> pixels;  // game pixels changed
  friend void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.output.Name() << ", " << c.pixels.size();
  }
};

class PaintingChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(PaintingChanges, RepaintsWhatChanged) {
  const ChangeCase& c = GetParam();
  const FrameBuffer before = Pattern();
  FrameBuffer after = before;
  for (const auto& [x, y] : c.pixels)
    after.Plot(x, y, static_cast<std::uint8_t>((before.At(x, y) + 5) % 16));
  const PictureRect place = FitPicture(c.output.width, c.output.height, Scaling::Fill);
  platform::host::PicturePainter painter;
  painter.SetPlace(platform::host::MakePixelPalette(platform::host::XrgbOrder), place);
  Image shown(c.output.width, c.output.height);
  painter.PaintAll(before, shown.Target());
  const Image old = shown;
  std::vector<PictureRect> painted;
  painter.PaintChanges(after, before.Data(), before.Version(), shown.Target(), painted);
  Image fresh(c.output.width, c.output.height);
  painter.PaintAll(after, fresh.Target());
  ASSERT_EQ(shown.pixels, fresh.pixels);

  long area = 0;
  for (const PictureRect& rect : painted)
    area += static_cast<long>(rect.width) * rect.height;
  long changed = 0;
  for (int y = 0; y < c.output.height; ++y) {
    for (int x = 0; x < c.output.width; ++x) {
      if (old.At(x, y) == fresh.At(x, y)) continue;
      ++changed;
      const bool covered = std::any_of(painted.begin(), painted.end(), [x, y](const PictureRect& rect) {
        return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      });
      ASSERT_TRUE(covered) << x << ", " << y;
    }
  }
  // Each changed game pixel repaints at most its own output pixels and their mixed edges.
  const double scale = static_cast<double>(place.width) / ScreenWidth;
  EXPECT_LE(area, static_cast<long>(c.pixels.size()) * static_cast<long>(std::pow(std::ceil(scale) + 2, 2)));
  EXPECT_GT(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PaintingChanges,
    testing::Values(ChangeCase{{1366, 768}, {{0, 0}}}, ChangeCase{{1366, 768}, {{639, 479}, {320, 240}}},
                    ChangeCase{{1920, 1080}, {{100, 50}, {101, 50}, {100, 51}, {400, 300}}},
                    ChangeCase{{1280, 960}, {{5, 5}, {6, 6}, {639, 0}}},  // a whole multiple: squares
                    ChangeCase{{500, 400}, {{10, 10}, {11, 10}, {300, 200}}}),
    [](const testing::TestParamInfo<ChangeCase>& c) {
      return c.param.output.Name() + "_" + std::to_string(c.index);
    });

}  // namespace
