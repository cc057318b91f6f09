#include "platform/host/NoticeLayout.h"

#include <algorithm>
#include <optional>

#include "platform/FrameBuffer.h"
#include "platform/host/NoticeLetters.h"

namespace platform::host {
namespace {

constexpr int LargestScale = 6;
constexpr int LargestBandScale = 3;
// Rows of a line: its cell and one row to the next.
constexpr int LinePitchRows = NoticeCellRows + 1;

struct ColouredLine {
  std::vector<NoticeCell> cells;
  std::uint8_t colour;
};

using Words = std::vector<std::vector<NoticeCell>>;

Words WordsOf(const std::string& text) {
  Words words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(NoticeCells(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return words;
}

// The lines of cells, wrapped at `width` cells; a word longer than a line is cut where
// `cut` allows, else there are none.
std::vector<ColouredLine> Wrap(const std::vector<NoticeLine>& lines, std::size_t width, bool cut) {
  std::vector<ColouredLine> wrapped;
  for (const NoticeLine& line : lines) {
    ColouredLine current{{}, line.colour};
    for (std::vector<NoticeCell> word : WordsOf(line.text)) {
      if (!current.cells.empty() && current.cells.size() + 1 + word.size() > width) {
        wrapped.push_back(std::move(current));
        current = {{}, line.colour};
      }
      if (!current.cells.empty()) current.cells.push_back(NoticeCells(" ").front());
      if (word.size() > width && !cut) return {};
      while (word.size() > width) {
        current.cells.insert(current.cells.end(), word.begin(), word.begin() + static_cast<std::ptrdiff_t>(width));
        word.erase(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(width));
        wrapped.push_back(std::move(current));
        current = {{}, line.colour};
      }
      current.cells.insert(current.cells.end(), word.begin(), word.end());
    }
    if (!current.cells.empty()) wrapped.push_back(std::move(current));
  }
  return wrapped;
}

struct Block {
  std::vector<ColouredLine> lines;
  int scale;
};

int BlockHeight(std::size_t lines, int scale) {
  return (static_cast<int>(lines) * LinePitchRows - 1) * scale;
}

std::optional<Block> FitAt(const std::vector<NoticeLine>& lines, const PictureRect& area, int scale, bool cut) {
  // Half a cell free at either side.
  const int width = area.width / (NoticeCellWidth * scale) - 1;
  if (width < 1) return std::nullopt;
  std::vector<ColouredLine> wrapped = Wrap(lines, static_cast<std::size_t>(width), cut);
  if (wrapped.empty() || BlockHeight(wrapped.size(), scale) > area.height) return std::nullopt;
  return Block{std::move(wrapped), scale};
}

// The lines at the largest scale in [smallest, largest] at which they fit the area in whole
// words (a link whole); else with words cut, at the smallest scale, which cuts the fewest.
std::optional<Block> Fit(const std::vector<NoticeLine>& lines, const PictureRect& area, int smallest, int largest) {
  for (int scale = largest; scale >= smallest; --scale) {
    if (auto block = FitAt(lines, area, scale, false)) return block;
  }
  for (int scale = smallest; scale <= largest; ++scale) {
    if (auto block = FitAt(lines, area, scale, true)) return block;
  }
  return std::nullopt;
}

// The block centred in the area; its background, the block with a margin of a scaled pixel,
// within the area.
void Paint(const Block& block, const PictureRect& area, NoticePainting& painting) {
  const int scale = block.scale;
  const int height = BlockHeight(block.lines.size(), scale);
  int y = area.y + (area.height - height) / 2;
  int widest = 0;
  for (const ColouredLine& line : block.lines)
    widest = std::max(widest, static_cast<int>(line.cells.size()) * NoticeCellWidth * scale);
  const int left = std::max(area.x, area.x + (area.width - widest) / 2 - scale);
  const int top = std::max(area.y, y - scale);
  painting.backgrounds.push_back({left, top, std::min(widest + 2 * scale, area.x + area.width - left),
                                  std::min(height + 2 * scale, area.y + area.height - top)});
  for (const ColouredLine& line : block.lines) {
    const int width = static_cast<int>(line.cells.size()) * NoticeCellWidth * scale;
    int x = area.x + (area.width - width) / 2;
    for (const NoticeCell& cell : line.cells) {
      for (int row = 0; row < NoticeCellRows; ++row) {
        for (int column = 0; column < NoticeCellWidth;) {
          if ((cell[row] & (0x80 >> column)) == 0) {
            ++column;
            continue;
          }
          int end = column + 1;
          while (end < NoticeCellWidth && (cell[row] & (0x80 >> end)) != 0)
            ++end;
          painting.ink.push_back({{x + column * scale, y + row * scale, (end - column) * scale, scale}, line.colour});
          column = end;
        }
      }
      x += NoticeCellWidth * scale;
    }
    y += LinePitchRows * scale;
  }
  painting.scale = scale;
}

// The notice in a pair of bands: all of it in the second (below, or to the right), or its
// first line in the first and the rest in the second.
bool PaintInBands(const Notice& notice, const PictureRect& first, const PictureRect& second,
                  NoticePainting& painting) {
  if (second.width <= 0 || second.height <= 0) return false;
  if (const auto block = Fit(notice.lines, second, SmallestBandScale, LargestBandScale)) {
    Paint(*block, second, painting);
    return true;
  }
  if (notice.lines.size() < 2 || first.width <= 0 || first.height <= 0) return false;
  const std::vector<NoticeLine> head(notice.lines.begin(), notice.lines.begin() + 1);
  const std::vector<NoticeLine> rest(notice.lines.begin() + 1, notice.lines.end());
  for (int scale = LargestBandScale; scale >= SmallestBandScale; --scale) {
    const auto top = Fit(head, first, scale, scale);
    const auto bottom = Fit(rest, second, scale, scale);
    if (top && bottom) {
      Paint(*top, first, painting);
      Paint(*bottom, second, painting);
      return true;
    }
  }
  return false;
}

}  // namespace

NoticePainting LayOutNotice(const Notice& notice, int outputWidth, int outputHeight, const PictureRect& picture) {
  NoticePainting painting;
  if (notice.lines.empty()) return painting;
  if (notice.area == NoticeArea::Cover) {
    const PictureRect whole{0, 0, outputWidth, outputHeight};
    if (const auto block = Fit(notice.lines, whole, 1, LargestScale)) Paint(*block, whole, painting);
    painting.overPicture = true;
    return painting;
  }
  const int below = picture.y + picture.height;
  const int right = picture.x + picture.width;
  if (PaintInBands(notice, {0, 0, outputWidth, picture.y}, {0, below, outputWidth, outputHeight - below},
                   painting) ||
      PaintInBands(notice, {0, 0, picture.x, outputHeight}, {right, 0, outputWidth - right, outputHeight},
                   painting))
    return painting;
  if (notice.area == NoticeArea::BandsOrBorder) {
    const PictureRect border{picture.x, picture.y, picture.width, picture.height * BorderRows / ScreenHeight};
    if (const auto block = Fit(notice.lines, border, 1, LargestBandScale)) {
      Paint(*block, border, painting);
      painting.overPicture = true;
    }
  }
  return painting;
}

}  // namespace platform::host
