#include "PictureFigures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/Palette.h"

namespace bench {
namespace {

using platform::ScreenHeight;
using platform::ScreenWidth;

// The title screen's outermost frames: the two credit panels' outer frames at columns 48
// and 572 and down to row 452, the "MENU" box's at row 48; each frame is two game pixels
// of one colour deep.
constexpr int FirstColumn = 48;
constexpr int LastColumn = 572;
constexpr int FirstRow = 48;
constexpr int LastRow = 452;

int Brightest(const std::uint8_t* pixel) {
  return std::max({pixel[0], pixel[1], pixel[2]});
}

bool Near(const std::uint8_t* pixel, const platform::Rgb& colour) {
  return std::abs(pixel[0] - colour.red) <= 2 && std::abs(pixel[1] - colour.green) <= 2 &&
         std::abs(pixel[2] - colour.blue) <= 2;
}

// One side of the picture's frames on the screen (a column's x, or a row's y, to a fraction
// of a pixel): the first lit line from `outside` inwards (step +1 or -1), less the part of
// it the frame does not cover (its brightness against the next line's, which the frame
// covers whole). -1 when nothing is lit.
double Edge(const Screenshot& screen, bool column, int outside, int step) {
  const int count = column ? screen.width : screen.height;
  const int across = column ? screen.height : screen.width;
  const auto at = [&](int line, int i) { return column ? screen.At(line, i) : screen.At(i, line); };
  for (int line = outside; line >= 0 && line < count; line += step) {
    int here = 0;
    int next = 0;
    for (int i = 0; i < across; ++i) {
      const int lit = Brightest(at(line, i));
      const int inner = line + step >= 0 && line + step < count ? Brightest(at(line + step, i)) : 0;
      // Beside the brightest inner pixel, where the frame covers the next line whole.
      if (lit > 0 && (here == 0 || inner > next)) {
        here = lit;
        next = inner;
      }
    }
    if (here == 0) continue;
    const double covered = next > 0 ? std::min(1.0, static_cast<double>(here) / next) : 1.0;
    return step > 0 ? line + 1 - covered : line + covered;
  }
  return -1;
}

}  // namespace

std::optional<Screenshot> ReadScreenshot(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  Screenshot screen;
  screen.width = static_cast<int>(png.width);
  screen.height = static_cast<int>(png.height);
  screen.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, screen.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return screen;
}

std::optional<PictureFigures> MeasurePicture(const Screenshot& screen, const platform::FrameBuffer& title) {
  // Where the frames' outer edges are, and so the whole picture's place and scale.
  const double left = Edge(screen, true, 0, 1);
  const double right = Edge(screen, true, screen.width - 1, -1);
  const double top = Edge(screen, false, 0, 1);
  const double bottom = Edge(screen, false, screen.height - 1, -1);
  if (left < 0 || right <= left || top < 0 || bottom <= top) return std::nullopt;
  const double scaleX = (right - left) / (LastColumn + 1 - FirstColumn);
  const double scaleY = (bottom - top) / (LastRow + 1 - FirstRow);
  const double x0 = left - FirstColumn * scaleX;
  const double y0 = top - FirstRow * scaleY;
  PictureFigures figures;
  figures.share = std::max(ScreenWidth * scaleX / screen.width, ScreenHeight * scaleY / screen.height);

  // Each screen pixel belongs to the game pixel under its centre. Where the game pixels
  // around it are alike along one axis, a colour that is neither its own nor that of its
  // neighbour across the nearer edge along the other axis is a mix across that edge; the
  // widest blur is the most such pixels at one edge in one screen line.
  const auto colour = [&title](int x, int y) -> const platform::Rgb& {
    return platform::DefaultPalette[title.At(std::clamp(x, 0, ScreenWidth - 1),
                                             std::clamp(y, 0, ScreenHeight - 1))];
  };
  const auto same = [](const platform::Rgb& a, const platform::Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  std::map<std::tuple<int, int, int>, int> mixed;  // axis, edge, screen line: pixels
  const int firstX = std::max(0, static_cast<int>(std::floor(x0)));
  const int lastX = std::min(screen.width - 1, static_cast<int>(std::ceil(x0 + ScreenWidth * scaleX)));
  const int firstY = std::max(0, static_cast<int>(std::floor(y0)));
  const int lastY = std::min(screen.height - 1, static_cast<int>(std::ceil(y0 + ScreenHeight * scaleY)));
  for (int y = firstY; y <= lastY; ++y) {
    for (int x = firstX; x <= lastX; ++x) {
      const double gameX = (x + 0.5 - x0) / scaleX;
      const double gameY = (y + 0.5 - y0) / scaleY;
      const int gx = static_cast<int>(std::floor(gameX));
      const int gy = static_cast<int>(std::floor(gameY));
      if (gx < 0 || gy < 0 || gx >= ScreenWidth || gy >= ScreenHeight) continue;
      const std::uint8_t* seen = screen.At(x, y);
      if (Near(seen, colour(gx, gy))) continue;
      for (const bool acrossColumns : {true, false}) {
        // Alike along the other axis: the three game lines around it hold the same colours.
        bool alike = true;
        for (int along = -1; along <= 1 && alike; ++along) {
          for (int other = -1; other <= 1 && alike; ++other) {
            alike = acrossColumns ? same(colour(gx + other, gy + along), colour(gx + other, gy))
                                  : same(colour(gx + along, gy + other), colour(gx, gy + other));
          }
        }
        if (!alike) continue;
        const double within = acrossColumns ? gameX - gx : gameY - gy;
        const int side = within < 0.5 ? -1 : 1;
        const platform::Rgb& neighbour = acrossColumns ? colour(gx + side, gy) : colour(gx, gy + side);
        if (Near(seen, neighbour)) continue;
        const int edge = (acrossColumns ? gx : gy) + (side > 0 ? 1 : 0);
        ++mixed[{acrossColumns ? 0 : 1, edge, acrossColumns ? y : x}];
      }
    }
  }
  for (const auto& [where, pixels] : mixed)
    figures.widestBlur = std::max(figures.widestBlur, pixels);
  return figures;
}

}  // namespace bench
