#pragma once
// What the menu tests compare: regions of the real frame buffer against the same region
// painted and lettered on a fresh surface, and the places of the menus' buttons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "ScreenRegion.h"
#include "platform/Surface.h"

namespace menu_pictures {

using namespace screen_region;

inline constexpr platform::TextStyle Bitmap{platform::DefaultFont, platform::HorizontalDirection, 1};
inline constexpr platform::TextStyle Triplex{platform::TriplexFont, platform::HorizontalDirection, 1};
inline constexpr platform::TextStyle VerticalTriplex{platform::TriplexFont, platform::VerticalDirection, 1};

// A button's inside and its label.
struct Button {
  Region inside;
  int labelX;
  int labelY;
  std::string_view label;
};

inline constexpr Region MenuBox{270, 50, 370, 90};
inline constexpr Region MainStrip{260, 100, 380, 130};  // the main menu's slot 1
inline constexpr Button MainButtons[3] = {
    {{260, 150, 380, 180}, 287, 163, "2 Graczy"},
    {{260, 200, 380, 230}, 280, 213, "Vs Komputer"},
    {{260, 250, 380, 280}, 300, 263, "KONIEC"},
};
inline constexpr Region LevelStrip{390, 150, 510, 180};  // the level menu's slot 1
inline constexpr Button LevelButtons[3] = {
    {{390, 200, 510, 230}, 420, 213, "Poziom 1"},
    {{390, 250, 510, 280}, 420, 263, "Poziom 2"},
    {{390, 300, 510, 330}, 420, 313, "Poziom 3"},
};
inline constexpr Region LeftPanel{50, 70, 100, 450};
inline constexpr Region RightPanel{520, 70, 570, 450};

// The region filled with `background`, then `text` written at (x, y) in `colour` once in
// each of `styles`, in order, on a surface of its own.
inline std::vector<std::uint8_t> Lettered(Region r, std::uint8_t background, int x, int y,
                                          std::string_view text, std::uint8_t colour,
                                          const std::vector<platform::TextStyle>& styles) {
  platform::Surface surface;
  surface.Reset();
  surface.SetFillStyle(platform::SolidFill, background);
  surface.Bar(r.x1, r.y1, r.x2, r.y2);
  surface.SetColor(colour);
  for (const platform::TextStyle& style : styles) {
    surface.SetTextStyle(style.font, style.direction, style.size);
    surface.OutTextXY(x, y, text);
  }
  return PixelsOf(surface, r);
}

// A button's inside as the menus leave it: `background` with its red label in `styles`.
inline std::vector<std::uint8_t> ButtonPicture(const Button& button, std::uint8_t background,
                                               const std::vector<platform::TextStyle>& styles) {
  return Lettered(button.inside, background, button.labelX, button.labelY, button.label, Red, styles);
}

inline std::vector<std::uint8_t> Plain(Region r, std::uint8_t colour) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>((r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1)), colour);
}

// Equal pixel lists, or how many differ.
inline testing::AssertionResult SamePixels(const std::vector<std::uint8_t>& actual,
                                           const std::vector<std::uint8_t>& expected) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << "sizes differ";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual.size(); ++i)
    differing += actual[i] != expected[i];
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " of " << actual.size() << " pixels differ";
}

// Key names typed one after another, 100 ms apart, from `start`.
inline harness::Script& Typed(harness::Script& script, const std::vector<std::string_view>& names,
                              std::uint64_t start = 0) {
  std::uint64_t time = start;
  for (std::string_view name : names) {
    script.Press(time, {name});
    time += 100;
  }
  return script;
}

inline harness::Script Typed(const std::vector<std::string_view>& names) {
  harness::Script script;
  return Typed(script, names);
}

// Names parameterised tests after their case's `name`.
struct ParamName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

}  // namespace menu_pictures
