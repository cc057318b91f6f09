// A host's own notices: the letters (the PC's 8 x 8 font from UTF-8, Polish letters given
// their marks) and where they go (over the window before the game draws, in the bands
// beside or below the picture, over the picture's top border while the game waits).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/BitmapFont.h"
#include "platform/host/NoticeLayout.h"
#include "platform/host/NoticeLetters.h"

namespace {

using platform::BitmapFont8x8;
using platform::host::LayOutNotice;
using platform::host::Notice;
using platform::host::NoticeArea;
using platform::host::NoticeCell;
using platform::host::NoticeCells;
using platform::host::NoticePainting;
using platform::host::PictureRect;

// The font's character in a cell: two empty rows above, one below.
NoticeCell FontCell(unsigned char code) {
  NoticeCell cell{};
  for (int row = 0; row < 8; ++row)
    cell[2 + row] = BitmapFont8x8()[code][row];
  return cell;
}

TEST(NoticeLetters, AsciiIsTheFontsCellsWithRoomForMarks) {
  const std::string text = "Aw ?:7";
  const std::vector<NoticeCell> cells = NoticeCells(text);
  ASSERT_EQ(cells.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(cells[i], FontCell(static_cast<unsigned char>(text[i]))) << text[i];
}

struct MarkedLetter {
  const char* utf8;
  char base;
  std::vector<std::pair<int, std::uint8_t>> mark;  // cell row, ink added
};

TEST(NoticeLetters, PolishLettersAreTheirBaseLetterWithItsMark) {
  // The acute is the one over the font's é (0x0C over 0x18), above a small letter's x-height
  // (rows 2 and 3) or above a capital (rows 0 and 1); the dot a row apart; the ogonek below
  // the right side, in the font's last row and the cell's own; the stroke a slant across
  // the stem.
  const std::vector<MarkedLetter> letters{
      {"ą", 'a', {{9, 0x0C}, {10, 0x06}}}, {"ć", 'c', {{2, 0x0C}, {3, 0x18}}}, {"ę", 'e', {{9, 0x0C}, {10, 0x06}}},
      {"ł", 'l', {{5, 0x06}, {6, 0x60}}},  {"ń", 'n', {{2, 0x0C}, {3, 0x18}}}, {"ś", 's', {{2, 0x0C}, {3, 0x18}}},
      {"ź", 'z', {{2, 0x0C}, {3, 0x18}}},  {"ż", 'z', {{2, 0x18}}},            {"Ą", 'A', {{9, 0x0C}, {10, 0x06}}},
      {"Ć", 'C', {{0, 0x0C}, {1, 0x18}}},  {"Ę", 'E', {{9, 0x0C}, {10, 0x06}}}, {"Ł", 'L', {{4, 0x18}, {5, 0x80}}},
      {"Ń", 'N', {{0, 0x0C}, {1, 0x18}}},  {"Ś", 'S', {{0, 0x0C}, {1, 0x18}}}, {"Ź", 'Z', {{0, 0x0C}, {1, 0x18}}},
      {"Ż", 'Z', {{0, 0x18}}},
  };
  std::set<NoticeCell> distinct;
  for (const MarkedLetter& letter : letters) {
    const std::vector<NoticeCell> cells = NoticeCells(letter.utf8);
    ASSERT_EQ(cells.size(), 1u) << letter.utf8;
    NoticeCell expected = FontCell(static_cast<unsigned char>(letter.base));
    for (const auto& [row, ink] : letter.mark) {
      EXPECT_EQ(expected[row] & ink, 0) << letter.utf8 << ": the mark lies on the letter in row " << row;
      expected[row] |= ink;
    }
    EXPECT_EQ(cells.front(), expected) << letter.utf8;
    distinct.insert(cells.front());
  }
  EXPECT_EQ(distinct.size(), letters.size());
}

TEST(NoticeLetters, TheFontsOwnAccentedLettersAndWhatItLacks) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"ó", "\xA2"}, {"Ó", "\xE0"},                // code page 850 has them
      {"…", "..."}, {"—", "-"}, {"–", "-"},        // the ellipsis, the dashes
      {"€", "?"},   {"\xC5", "?"}, {"\xC5z", "?z"},  // anything else, a cut sequence
      {"\xF0\x9F\x98\x80!", "?!"},                 // four bytes, one character
  };
  for (const auto& [text, drawn] : cases) {
    std::vector<NoticeCell> expected;
    for (const char c : drawn)
      expected.push_back(FontCell(static_cast<unsigned char>(c)));
    EXPECT_EQ(NoticeCells(text), expected) << text;
  }
}

// Which pixels of the output the ink covers.
std::set<std::pair<int, int>> InkPixels(const NoticePainting& painting) {
  std::set<std::pair<int, int>> pixels;
  for (const auto& ink : painting.ink) {
    for (int y = ink.rect.y; y < ink.rect.y + ink.rect.height; ++y)
      for (int x = ink.rect.x; x < ink.rect.x + ink.rect.width; ++x)
        pixels.insert({x, y});
  }
  return pixels;
}

bool Inside(const PictureRect& inner, const PictureRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const PictureRect& a, const PictureRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(NoticeLayout, ALetterIsItsCellScaledUpAndCentred) {
  // The largest factor, 6, on a 640 x 480 window: the cell's 8 x 11 pixels at the middle.
  const NoticePainting painting = LayOutNotice({{{"A", 15}}, NoticeArea::Cover}, 640, 480, {0, 0, 640, 480});
  ASSERT_EQ(painting.scale, 6);
  const int left = (640 - 8 * 6) / 2;
  const int top = (480 - 11 * 6) / 2;
  std::set<std::pair<int, int>> expected;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if ((BitmapFont8x8()['A'][row] & (0x80 >> column)) == 0) continue;
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
          expected.insert({left + column * 6 + x, top + (2 + row) * 6 + y});
    }
  }
  EXPECT_EQ(InkPixels(painting), expected);
  for (const auto& ink : painting.ink)
    EXPECT_EQ(ink.colour, 15);
}

const std::string Link = "http://127.0.0.1:42903/#room=rpy3qzrrrtcv8pyj";
const Notice Waiting{{{"Pokój otwarty. Wyślij ten link drugiemu graczowi:", 15}, {Link, 14}}, NoticeArea::Cover};
const Notice Playing{{{"Opóźnienie klawiszy: 30 ms", 7}, {"Grasz prawą paletką (strzałki albo w i s) i wybierasz w menu.", 15}},
                     NoticeArea::Bands};

TEST(NoticeLayout, BeforeThePictureTheLinkStandsWholeOnOneLineAsLargeAsItFits) {
  struct Case {
    int width, height, scale;
  };
  for (const Case& c : {Case{1280, 1024, 3}, Case{1920, 1080, 5}, Case{640, 480, 1}, Case{3840, 2160, 6}}) {
    const NoticePainting painting = LayOutNotice(Waiting, c.width, c.height, {0, 0, c.width, c.height});
    EXPECT_EQ(painting.scale, c.scale) << c.width << "x" << c.height;
    int top = c.height, bottom = 0, left = c.width, right = 0;
    for (const auto& ink : painting.ink) {
      EXPECT_TRUE(Inside(ink.rect, {0, 0, c.width, c.height}));
      if (ink.colour != 14) continue;
      top = std::min(top, ink.rect.y);
      bottom = std::max(bottom, ink.rect.y + ink.rect.height);
      left = std::min(left, ink.rect.x);
      right = std::max(right, ink.rect.x + ink.rect.width);
    }
    EXPECT_LE(bottom - top, 11 * c.scale) << "the link on more than one line";
    // From the h's first column to the j's last: all 45 cells on that line.
    EXPECT_GT(right - left, 44 * 8 * c.scale) << c.width << "x" << c.height;
  }
}

TEST(NoticeLayout, DuringTheGameOnlyInTheBandsOrOverTheBorderWhileItWaits) {
  struct Case {
    int width, height;
    PictureRect picture;
    // Where the ink goes as Bands, and as BandsOrBorder: 'b' below and above the picture,
    // 'r' to its right, 't' over its top border, '-' nowhere.
    char bands, waiting;
  };
  const std::vector<Case> cases{
      {1280, 1024, {0, 32, 1280, 960}, 'b', 'b'},    // 5:4: a band above and below
      {1920, 1080, {240, 0, 1440, 1080}, 'r', 'r'},  // 16:9: bands beside
      {1280, 800, {106, 0, 1067, 800}, 'r', 'r'},
      {1366, 768, {171, 0, 1024, 768}, 'r', 'r'},    // narrow: words cut
      {1024, 768, {0, 0, 1024, 768}, '-', 't'},      // 4:3: none
      {1280, 960, {0, 0, 1280, 960}, '-', 't'},      // a window at a whole factor
      {640, 480, {0, 0, 640, 480}, '-', 't'},
      {1280, 1000, {0, 20, 1280, 960}, '-', 't'},    // bands too narrow for a line
  };
  for (const Case& c : cases) {
    for (const bool waiting : {false, true}) {
      Notice notice = Playing;
      notice.area = waiting ? NoticeArea::BandsOrBorder : NoticeArea::Bands;
      const NoticePainting painting = LayOutNotice(notice, c.width, c.height, c.picture);
      const char where = waiting ? c.waiting : c.bands;
      const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + (waiting ? " waiting" : "");
      if (where == '-') {
        EXPECT_TRUE(painting.ink.empty()) << name;
        continue;
      }
      ASSERT_FALSE(painting.ink.empty()) << name;
      EXPECT_GE(painting.scale, where == 't' ? 1 : 2) << name;
      EXPECT_EQ(painting.overPicture, where == 't') << name;
      const PictureRect border{c.picture.x, c.picture.y, c.picture.width, c.picture.height * 30 / 480};
      std::vector<PictureRect> drawn;
      for (const auto& ink : painting.ink)
        drawn.push_back(ink.rect);
      drawn.insert(drawn.end(), painting.backgrounds.begin(), painting.backgrounds.end());
      for (const PictureRect& rect : drawn) {
        EXPECT_TRUE(Inside(rect, {0, 0, c.width, c.height})) << name;
        if (where == 't') {
          EXPECT_TRUE(Inside(rect, border)) << name << ": beyond the border";
        } else {
          EXPECT_FALSE(Overlap(rect, c.picture)) << name << ": over the picture";
        }
        if (where == 'r') {
          EXPECT_GE(rect.x, c.picture.x + c.picture.width) << name;
        }
      }
    }
  }
}

TEST(NoticeLayout, NoLinesDrawNothing) {
  const NoticePainting painting = LayOutNotice({{}, NoticeArea::Cover}, 1280, 1024, {0, 32, 1280, 960});
  EXPECT_TRUE(painting.ink.empty());
  EXPECT_TRUE(painting.backgrounds.empty());
}

}  // namespace
