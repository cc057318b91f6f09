#include "platform/host/NoticeLetters.h"

#include <optional>

#include "platform/BitmapFont.h"

namespace platform::host {
namespace {

// Code page 850's own letters with marks.
constexpr std::uint8_t SmallEAcute = 0x82;
constexpr std::uint8_t SmallOAcute = 0xA2;
constexpr std::uint8_t CapitalOAcute = 0xE0;

enum class Mark { None, Acute, Dot, Ogonek, Stroke };

struct Letter {
  char base;  // the font's character the letter is drawn from
  Mark mark = Mark::None;
};

NoticeCell FontCell(std::uint8_t code) {
  NoticeCell cell{};
  const BitmapGlyph& glyph = BitmapFont8x8()[code];
  for (int row = 0; row < 8; ++row)
    cell[NoticeFontTop + row] = glyph[row];
  return cell;
}

bool IsCapital(char base) {
  return base >= 'A' && base <= 'Z';
}

// The mark over a letter sits on the two rows above its x-height (the font's first two,
// empty in its small letters), or above a capital, in the cell's own top rows.
int MarkTop(char base) {
  return IsCapital(base) ? 0 : NoticeFontTop;
}

void AddMark(NoticeCell& cell, char base, Mark mark) {
  switch (mark) {
    case Mark::None:
      break;
    case Mark::Acute: {
      // The font's own acute, as é has it over e.
      const BitmapGlyph& accented = BitmapFont8x8()[SmallEAcute];
      const BitmapGlyph& plain = BitmapFont8x8()[static_cast<unsigned char>('e')];
      for (int row = 0; row < 2; ++row)
        cell[MarkTop(base) + row] |= static_cast<std::uint8_t>(accented[row] & ~plain[row]);
      break;
    }
    case Mark::Dot:
      // A row apart from the letter, as the font's i has it.
      cell[MarkTop(base)] |= 0x18;
      break;
    case Mark::Ogonek:
      // Below the letter's right side, bending to the right: the font's last row is empty
      // in ą's and ę's letters, and the cell's last row takes the tail.
      cell[NoticeFontTop + 7] |= 0x0C;
      cell[NoticeFontTop + 8] |= 0x06;
      break;
    case Mark::Stroke:
      // A slant across the stem: to its right one row up, to its left one row down.
      if (IsCapital(base)) {
        cell[NoticeFontTop + 2] |= 0x18;
        cell[NoticeFontTop + 3] |= 0x80;
      } else {
        cell[NoticeFontTop + 3] |= 0x06;
        cell[NoticeFontTop + 4] |= 0x60;
      }
      break;
  }
}

std::optional<Letter> PolishLetter(char32_t code) {
  switch (code) {
    case U'ą': return Letter{'a', Mark::Ogonek};
    case U'ć': return Letter{'c', Mark::Acute};
    case U'ę': return Letter{'e', Mark::Ogonek};
    case U'ł': return Letter{'l', Mark::Stroke};
    case U'ń': return Letter{'n', Mark::Acute};
    case U'ś': return Letter{'s', Mark::Acute};
    case U'ź': return Letter{'z', Mark::Acute};
    case U'ż': return Letter{'z', Mark::Dot};
    case U'Ą': return Letter{'A', Mark::Ogonek};
    case U'Ć': return Letter{'C', Mark::Acute};
    case U'Ę': return Letter{'E', Mark::Ogonek};
    case U'Ł': return Letter{'L', Mark::Stroke};
    case U'Ń': return Letter{'N', Mark::Acute};
    case U'Ś': return Letter{'S', Mark::Acute};
    case U'Ź': return Letter{'Z', Mark::Acute};
    case U'Ż': return Letter{'Z', Mark::Dot};
    default: return std::nullopt;
  }
}

// The next character of the text, from `at` on; nullopt for a malformed sequence (one byte
// of it is taken).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const auto first = static_cast<unsigned char>(text[at++]);
  if (first < 0x80) return first;
  int following = first >= 0xF0 && first < 0xF5 ? 3 : first >= 0xE0 ? 2 : first >= 0xC2 ? 1 : -1;
  if (following < 0 || at + static_cast<std::size_t>(following) > text.size()) return std::nullopt;
  char32_t code = first & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  at += static_cast<std::size_t>(following);
  return code;
}

void AddCells(std::vector<NoticeCell>& cells, char32_t code) {
  if (code >= 0x20 && code < 0x7F) {
    cells.push_back(FontCell(static_cast<std::uint8_t>(code)));
  } else if (code == U'ó' || code == U'Ó') {
    cells.push_back(FontCell(code == U'ó' ? SmallOAcute : CapitalOAcute));
  } else if (const auto letter = PolishLetter(code)) {
    NoticeCell cell = FontCell(static_cast<std::uint8_t>(letter->base));
    AddMark(cell, letter->base, letter->mark);
    cells.push_back(cell);
  } else if (code == U'…') {
    for (int i = 0; i < 3; ++i)
      cells.push_back(FontCell('.'));
  } else if (code == U'–' || code == U'—') {
    cells.push_back(FontCell('-'));
  } else {
    cells.push_back(FontCell('?'));
  }
}

}  // namespace

std::vector<NoticeCell> NoticeCells(std::string_view utf8) {
  std::vector<NoticeCell> cells;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> code = NextCharacter(utf8, at);
    AddCells(cells, code.value_or(U'?'));
  }
  return cells;
}

}  // namespace platform::host
