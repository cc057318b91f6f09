// Text on a real surface: the game's texts in both fonts, the vertical credits, the
// victory message, the fallback without the stroked font; read back from the frame buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ScreenPixels.h"
#include "platform/BitmapFont.h"
#include "platform/Surface.h"

namespace {

using platform::DefaultFont;
using platform::HorizontalDirection;
using platform::Surface;
using platform::TriplexFont;
using platform::VerticalDirection;
using screen_pixels::Bounds;
using screen_pixels::BoundsOf;
using screen_pixels::LitPixels;
using screen_pixels::OnScreen;
using screen_pixels::PixelSet;
using screen_pixels::Shifted;

// The pixels of one text drawn alone on a black screen.
PixelSet TextPixels(std::uint16_t font, std::uint16_t direction, int x, int y, std::string_view text,
                    const platform::StrokeFont* triplex = &platform::TriplexStrokeFont()) {
  Surface surface(triplex);
  surface.Reset();
  surface.SetColor(4);
  surface.SetTextStyle(font, direction, 1);
  surface.OutTextXY(x, y, text);
  return LitPixels(surface.Frame());
}

int TextWidthIn(std::uint16_t font, std::string_view text) {
  Surface surface;
  surface.Reset();
  surface.SetTextStyle(font, HorizontalDirection, 1);
  return surface.TextWidth(text);
}

struct TextBox {
  const char* text;
  int x, y;
  int left, top, right, bottom;  // the inside of the box drawn for the text
};

// The labels and the boxes the title screen and the level menu draw for them.
const TextBox MenuLabels[] = {
    {"MENU", 305, 67, 270, 50, 370, 90},           {"2 Graczy", 287, 163, 260, 150, 380, 180},
    {"Vs Komputer", 280, 213, 260, 200, 380, 230}, {"KONIEC", 300, 263, 260, 250, 380, 280},
    {"Poziom 1", 420, 213, 390, 200, 510, 230},    {"Poziom 2", 420, 263, 390, 250, 510, 280},
    {"Poziom 3", 420, 313, 390, 300, 510, 330},
};

TEST(TextTest, MenuLabelsFitTheirButtonsInBothFonts) {
  for (std::uint16_t font : {DefaultFont, TriplexFont}) {
    for (const TextBox& box : MenuLabels) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ": " << box.text);
      const PixelSet pixels = TextPixels(font, HorizontalDirection, box.x, box.y, box.text);
      ASSERT_FALSE(pixels.empty());
      const Bounds bounds = BoundsOf(pixels);
      EXPECT_GE(bounds.left, box.left);
      EXPECT_GE(bounds.top, box.top);
      EXPECT_LE(bounds.right, box.right);
      EXPECT_LE(bounds.bottom, box.bottom);
    }
  }
}

TEST(TextTest, CreditTextsFitTheirPanels) {
  struct Credit {
    const char* text;
    int x, y;
    int left, top, right, bottom;
    int longest;  // rows the text may take
  };
  const Credit credits[] = {
      {"Tomen Wirdalek kl.Ia rok szkolny 2007/2008", 77, 95, 50, 70, 100, 450, 355},
      {"Opiekun prof. Ludwerin Trebulewicz", 548, 120, 520, 70, 570, 450, 330},
  };
  for (const Credit& credit : credits) {
    SCOPED_TRACE(credit.text);
    const Bounds bounds =
        BoundsOf(TextPixels(TriplexFont, VerticalDirection, credit.x, credit.y, credit.text));
    EXPECT_GE(bounds.left, credit.left);
    EXPECT_GE(bounds.top, credit.top);
    EXPECT_LE(bounds.right, credit.right);
    EXPECT_LE(bounds.bottom, credit.bottom);
    EXPECT_LE(bounds.Height(), credit.longest);
    // Turned text is tall and narrow: one line of glyphs across.
    EXPECT_LE(bounds.Width(), 16);
    EXPECT_GE(bounds.Height(), 200);
  }
}

TEST(TextTest, CreditTextsReadUpwardWithTheFirstCharacterLowest) {
  const std::string text = "Tomen Wirdalek kl.Ia rok szkolny 2007/2008";
  const PixelSet whole = TextPixels(TriplexFont, VerticalDirection, 77, 95, text);
  // A text's first character lies where the whole text's pen starts: at the bottom.
  const int start = 95 + TextWidthIn(TriplexFont, text) - TextWidthIn(TriplexFont, "T");
  const PixelSet first = TextPixels(TriplexFont, VerticalDirection, 77, start, "T");
  for (const auto& pixel : first)
    EXPECT_EQ(whole.count(pixel), 1u) << pixel.first << "," << pixel.second;
  EXPECT_EQ(BoundsOf(first).bottom, BoundsOf(whole).bottom);
  EXPECT_GT(BoundsOf(first).top, BoundsOf(whole).top + 250);
}

// Counts the pixels of a set on each row (or column) of its bounds, top (or left) first.
std::vector<int> Profile(const PixelSet& pixels, bool byRow) {
  const Bounds bounds = BoundsOf(pixels);
  std::vector<int> counts(static_cast<std::size_t>(byRow ? bounds.Height() : bounds.Width()), 0);
  for (auto [x, y] : pixels)
    ++counts[static_cast<std::size_t>(byRow ? y - bounds.top : x - bounds.left)];
  return counts;
}

std::size_t FullestIndex(const std::vector<int>& counts) {
  return static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

TEST(TextTest, GlyphsStandUprightAndUnmirrored) {
  for (std::uint16_t font : {DefaultFont, TriplexFont}) {
    SCOPED_TRACE(::testing::Message() << "font " << font);
    // A "T" is widest at its top; an "L" has its stem on the left and its foot at the bottom.
    const std::vector<int> tRows = Profile(TextPixels(font, HorizontalDirection, 100, 100, "T"), true);
    EXPECT_LT(FullestIndex(tRows), tRows.size() / 2);
    const PixelSet l = TextPixels(font, HorizontalDirection, 100, 100, "L");
    const std::vector<int> lColumns = Profile(l, false);
    const std::vector<int> lRows = Profile(l, true);
    EXPECT_LT(FullestIndex(lColumns), lColumns.size() / 2);
    EXPECT_GE(FullestIndex(lRows), lRows.size() / 2);

    // Turned a quarter counter-clockwise, the top of the "T" faces left, and the stem of
    // the "L" lies at the bottom with its foot on the right.
    const std::vector<int> tColumns = Profile(TextPixels(font, VerticalDirection, 100, 100, "T"), false);
    EXPECT_LT(FullestIndex(tColumns), tColumns.size() / 2);
    const PixelSet turnedL = TextPixels(font, VerticalDirection, 100, 100, "L");
    EXPECT_GE(FullestIndex(Profile(turnedL, true)), Profile(turnedL, true).size() / 2);
    EXPECT_GE(FullestIndex(Profile(turnedL, false)), Profile(turnedL, false).size() / 2);
  }
}

TEST(TextTest, VerticalTextIsTheHorizontalTextTurnedAboutItsBox) {
  const char* texts[] = {"Tomen Wirdalek kl.Ia rok szkolny 2007/2008", "Opiekun prof. Ludwerin Trebulewicz",
                         "KONIEC", "Lg"};
  for (std::uint16_t font : {DefaultFont, TriplexFont}) {
    for (const char* text : texts) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ": " << text);
      const int x = 200;
      const int y = 60;
      // The pen starts on the box's bottom row: for bitmap text the last row of its cells,
      // for stroked text the row where its advance ends, glyphs reaching their right
      // bearing included.
      const int bottom = y + TextWidthIn(font, text) - (font == DefaultFont ? 1 : 0);
      PixelSet turned;
      for (auto [hx, hy] : TextPixels(font, HorizontalDirection, 0, 0, text))
        turned.insert({x + hy, bottom - hx});
      const PixelSet vertical = TextPixels(font, VerticalDirection, x, y, text);
      EXPECT_EQ(vertical, turned);
      EXPECT_GE(BoundsOf(vertical).left, x);
      EXPECT_GE(BoundsOf(vertical).top, y);
    }
  }
}

TEST(TextTest, VictoryDigitFallsBetweenTheMessagesWords) {
  const PixelSet message = TextPixels(TriplexFont, HorizontalDirection, 230, 200, "Gracz   wygral!!!!!!");
  const int lastOfGracz = BoundsOf(TextPixels(TriplexFont, HorizontalDirection, 230, 200, "Gracz")).right;
  int firstOfWygral = platform::ScreenWidth;
  for (auto [x, y] : message) {
    if (x > lastOfGracz && x < firstOfWygral) firstOfWygral = x;
  }
  ASSERT_LT(firstOfWygral, platform::ScreenWidth);
  for (const char* digit : {"1", "2"}) {
    SCOPED_TRACE(digit);
    const Bounds bounds = BoundsOf(TextPixels(TriplexFont, HorizontalDirection, 275, 200, digit));
    // At least one empty column on either side: the digit touches neither word.
    EXPECT_GT(bounds.left, lastOfGracz + 1);
    EXPECT_LT(bounds.right, firstOfWygral - 1);
    EXPECT_GE(bounds.top, BoundsOf(message).top);
    EXPECT_LE(bounds.bottom, BoundsOf(message).bottom);
  }
}

TEST(TextTest, WithoutTheStrokedFontTriplexFallsBackToTheBitmapFont) {
  struct FallbackCase {
    std::uint16_t direction;
    std::uint16_t size;
    const char* text;
  };
  const FallbackCase cases[] = {
      {HorizontalDirection, 1, "2 Graczy"},
      {VerticalDirection, 1, "Tomen Wirdalek kl.Ia rok szkolny 2007/2008"},
      {VerticalDirection, 1, "Opiekun prof. Ludwerin Trebulewicz"},
      {HorizontalDirection, 3, "Gracz   wygral!!!!!!"},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.text);
    Surface fallback(nullptr);
    fallback.Reset();
    fallback.SetColor(4);
    fallback.SetTextStyle(TriplexFont, c.direction, c.size);
    fallback.OutTextXY(77, 95, c.text);
    EXPECT_EQ(LitPixels(fallback.Frame()), TextPixels(DefaultFont, c.direction, 77, 95, c.text));
    EXPECT_EQ(fallback.Style(), (platform::TextStyle{TriplexFont, c.direction, c.size}));
    EXPECT_EQ(fallback.TextWidth(c.text), TextWidthIn(DefaultFont, c.text));
    EXPECT_EQ(fallback.TextHeight(c.text), 8);
  }
}

TEST(TextTest, TextSizes) {
  struct SizeCase {
    std::uint16_t font;
    const char* text;
    int width;
    int height;
  };
  const SizeCase cases[] = {
      {DefaultFont, "", 0, 8},
      {DefaultFont, "MENU", 32, 8},
      {DefaultFont, "Vs Komputer", 88, 8},
      {TriplexFont, "", 0, 14},
      {TriplexFont, "MENU", 38, 14},
      {TriplexFont, "Gracz   wygral!!!!!!", 129, 14},
      // Ten glyphs of 4.8 pixels: the pen is placed from the text's start, so it ends at
      // 48 and not at ten times a rounded advance.
      {TriplexFont, "iiiiiiiiii", 48, 14},
  };
  for (const SizeCase& c : cases) {
    for (std::uint16_t direction : {HorizontalDirection, VerticalDirection}) {
      SCOPED_TRACE(::testing::Message() << "font " << c.font << " direction " << direction << ": " << c.text);
      Surface surface;
      surface.Reset();
      surface.SetTextStyle(c.font, direction, 1);
      EXPECT_EQ(surface.TextWidth(c.text), c.width);
      EXPECT_EQ(surface.TextHeight(c.text), c.height);
    }
  }
}

TEST(TextTest, HorizontalTextStaysInsideItsBox) {
  const char* texts[] = {"(Jg|)",  "Gracz   wygral!!!!!!", "Komputer zwyciezca!!!!",
                         "Punkty", "iiiiiiiiii",           "_\\/_"};
  for (std::uint16_t font : {DefaultFont, TriplexFont}) {
    for (const char* text : texts) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ": " << text);
      Surface surface;
      surface.Reset();
      surface.SetTextStyle(font, HorizontalDirection, 1);
      surface.OutTextXY(100, 100, text);
      const Bounds bounds = BoundsOf(LitPixels(surface.Frame()));
      EXPECT_GE(bounds.left, 100);
      EXPECT_GE(bounds.top, 100);
      EXPECT_LE(bounds.right, 100 + surface.TextWidth(text));
      EXPECT_LE(bounds.bottom, 100 + surface.TextHeight(text) - 1);
    }
  }
  // The stroked font's tallest glyphs reach both edges of the box.
  const Bounds parentheses = BoundsOf(TextPixels(TriplexFont, HorizontalDirection, 100, 100, "()"));
  EXPECT_EQ(parentheses.top, 100);
  EXPECT_EQ(parentheses.bottom, 113);
}

TEST(TextTest, StrokedGlyphsArePlacedFromTheTextsStartSoRoundingDoesNotAddUp) {
  // The tenth "i" ends 118 font units from the start: 47.2 pixels. Rounding each glyph's
  // 4.8-pixel advance on its own would end it at 49.
  EXPECT_EQ(BoundsOf(TextPixels(TriplexFont, HorizontalDirection, 100, 100, "iiiiiiiiii")).right, 147);
}

TEST(TextTest, BitmapTextIsTheFontsCells) {
  const PixelSet drawn = TextPixels(DefaultFont, HorizontalDirection, 10, 20, "Ab\x01");
  PixelSet expected;
  const std::string text = "Ab\x01";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::BitmapGlyph& glyph = platform::BitmapFont8x8()[static_cast<unsigned char>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) {
          expected.insert({10 + 8 * static_cast<int>(i) + column, 20 + row});
        }
      }
    }
  }
  EXPECT_EQ(drawn, expected);
}

TEST(TextTest, CharactersOutsideTheStrokedFontDrawNothingAndAdvanceLikeASpace) {
  for (const char* odd : {"\x01", "\x1f", "\xe9", "\xff"}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(odd[0])));
    const std::string text = std::string("A") + odd + "B";
    EXPECT_EQ(TextPixels(TriplexFont, HorizontalDirection, 50, 50, text),
              TextPixels(TriplexFont, HorizontalDirection, 50, 50, "A B"));
    EXPECT_EQ(TextWidthIn(TriplexFont, text), TextWidthIn(TriplexFont, "A B"));
  }
}

TEST(TextTest, TextIsDrawnInTheDrawingColourOverWhatIsThere) {
  Surface surface;
  surface.Reset();
  surface.SetFillStyle(1, 3);
  surface.Bar(260, 150, 380, 180);
  surface.SetColor(4);
  surface.SetTextStyle(TriplexFont, HorizontalDirection, 1);
  surface.OutTextXY(287, 163, "2 Graczy");

  int red = 0;
  for (int y = 150; y <= 180; ++y) {
    for (int x = 260; x <= 380; ++x) {
      const std::uint8_t colour = surface.Frame().At(x, y);
      EXPECT_TRUE(colour == 3 || colour == 4) << x << "," << y;
      red += colour == 4;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(surface.Color(), 4);
  EXPECT_EQ(surface.CurrentFill(), (platform::FillSettings{1, 3}));
  EXPECT_EQ(surface.Style(), (platform::TextStyle{TriplexFont, HorizontalDirection, 1}));
}

TEST(TextTest, TextIsClippedAtTheScreensEdges) {
  struct EdgeCase {
    std::uint16_t font;
    std::uint16_t direction;
    int x, y;
  };
  const EdgeCase cases[] = {
      {TriplexFont, HorizontalDirection, 610, 470}, {TriplexFont, HorizontalDirection, -20, -5},
      {TriplexFont, VerticalDirection, 630, -30},   {DefaultFont, HorizontalDirection, 620, 475},
      {DefaultFont, VerticalDirection, -3, 450},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "font " << c.font << " at " << c.x << "," << c.y);
    const PixelSet inside = TextPixels(c.font, c.direction, 300, 200, "KONIEC");
    EXPECT_EQ(TextPixels(c.font, c.direction, c.x, c.y, "KONIEC"),
              OnScreen(Shifted(inside, c.x - 300, c.y - 200)));
  }
}

}  // namespace
