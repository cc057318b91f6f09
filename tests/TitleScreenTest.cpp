// The title screen as the real program draws it, on the virtual console.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "MenuPictures.h"
#include "shell/MenuState.h"

namespace {

using namespace menu_pictures;

// One pixel with the palette colour it must show; a failed probe names its own coordinates, so the
// table needs no labels.
struct Probe {
  int x;
  int y;
  std::uint8_t colour;
};

// Corners and frames that no text touches.
constexpr Probe TitleProbes[] = {
    {271, 51, Cyan},   {369, 89, Cyan},   {269, 49, White},  {268, 48, White},  {372, 92, White},
    {267, 47, Black},  {373, 93, Black},  {261, 151, Cyan},  {379, 179, Cyan},  {261, 201, Cyan},
    {379, 229, Cyan},  {261, 251, Cyan},  {379, 279, Cyan},  {259, 149, Red},   {258, 148, Red},
    {382, 182, Red},   {259, 199, Red},   {258, 232, Red},   {381, 249, Red},   {382, 282, Red},
    {257, 147, Black}, {383, 283, Black}, {320, 140, Black}, {320, 190, Black}, {51, 71, White},
    {99, 449, White},  {49, 69, Red},     {48, 68, Red},     {102, 452, Red},   {47, 67, Black},
    {521, 71, White},  {569, 449, White}, {519, 69, Red},    {518, 68, Red},    {572, 452, Red},
    {573, 453, Black}, {200, 400, Black}, {450, 200, Black}, {320, 470, Black},
};

// An empty script lets the run go on until the program waits for its first key. The surface stays
// readable after that, so the checks look at the finished title screen.
TEST(TitleScreen, DrawsBoxButtonsFramesAndPanels) {
  harness::VirtualGame game;
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  // The probes straddle the edges: beside the menu box (269, 49) and (268, 48) must be White while
  // (267, 47) is already Black, so a frame that is too thin, too thick or shifted by one pixel
  // fails.
  for (const Probe& probe : TitleProbes) {
    EXPECT_EQ(game.Pixel(probe.x, probe.y), probe.colour) << "at " << probe.x << ", " << probe.y;
  }
  // The probes see single points only; this compares the whole strip, so a stray pixel anywhere in
  // it fails.
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainStrip), Plain(MainStrip, Black)));
}

TEST(TitleScreen, CreditTextsAreBlackVerticalTriplexOnWhite) {
  harness::VirtualGame game;
  game.RunProgram();
  // The expected panel is built from its background and the text at its coordinates, then compared
  // as a whole, so misplaced letters fail as well as missing ones.
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, LeftPanel),
                         Lettered(LeftPanel, White, 77, 95, "Tomen Wirdalek kl.Ia rok szkolny 2007/2008",
                                  Black, {VerticalTriplex})));
  EXPECT_TRUE(SamePixels(
      PixelsOf(game.surface, RightPanel),
      Lettered(RightPanel, White, 548, 120, "Opiekun prof. Ludwerin Trebulewicz", Black, {VerticalTriplex})));
}

// The first showing inherits the graphics mode's own bitmap font.
TEST(TitleScreen, FirstShowingLettersMenuAndLabelsInTheBitmapFont) {
  harness::VirtualGame game;
  game.RunProgram();
  EXPECT_TRUE(
      SamePixels(PixelsOf(game.surface, MenuBox), Lettered(MenuBox, Cyan, 305, 67, "MENU", White, {Bitmap})));
  for (const Button& button : MainButtons) {
    // If both fonts gave the same picture, the comparison below would pass with either of them and
    // prove nothing about the font.
    ASSERT_FALSE(SamePixels(ButtonPicture(button, Cyan, {Bitmap}), ButtonPicture(button, Cyan, {Triplex})))
        << "the two fonts must be told apart";
    EXPECT_TRUE(SamePixels(PixelsOf(game.surface, button.inside), ButtonPicture(button, Cyan, {Bitmap})))
        << button.label;
  }
}

// Enter on the title screen is thrown away: the menu starts with no key and no highlight.
TEST(TitleScreen, KeyThatClosesItChoosesNothing) {
  // A run without keys serves as the reference picture for the run with Enter.
  harness::VirtualGame before;
  before.RunProgram();
  harness::VirtualGame game(Typed({"Enter"}));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_FALSE(game.exitCode);
  // Menu belongs to neither game object, so these values are the ones left by the later run, the
  // one with Enter.
  EXPECT_EQ(Menu.MenuKey, 0);
  EXPECT_EQ(Menu.MenuSelection, 1);
  // Equal data alone would miss a repaint that ends in the same pixels; the version moves with the
  // pixel writes, so both must match.
  EXPECT_EQ(game.surface.Frame().Version(), before.surface.Frame().Version());
  EXPECT_EQ(game.surface.Frame().Data(), before.surface.Frame().Data());
}

// Keys that take either match to its end and back to a fresh title screen: Enter serves,
// and the first Escape after the point ends the match. Escapes during the rally, and all
// of them with a match that returns at once, do nothing.
harness::Script ThroughOneMatch(const std::vector<std::string_view>& menuKeys) {
  harness::Script script = Typed(menuKeys);
  // This Enter may come before the match waits for it; it then stays in the keyboard buffer until
  // the wait takes it.
  script.Press(1000, {"Enter"});
  // Sixty Escapes, from 5000 to 300000, spare the script from knowing when the point falls: those
  // in the rally are dropped and a later one is in time.
  for (std::uint64_t time = 5000; time <= 300000; time += 5000)
    script.Press(time, {"Esc"});
  return script;
}

struct MatchRoute {
  const char* name;
  // GoogleTest finds this friend by argument-dependent lookup and prints the route's name instead
  // of its raw bytes.
  friend void PrintTo(const MatchRoute& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string_view> keys;
};

class TitleScreenAfterMatch : public testing::TestWithParam<MatchRoute> {};

TEST_P(TitleScreenAfterMatch, ComesBackInTriplexWithNoHighlight) {
  harness::VirtualGame game(ThroughOneMatch(GetParam().keys));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  ASSERT_FALSE(game.exitCode);
  EXPECT_EQ(Menu.MenuSelection, 1);
  // An Escape from the script is the menu's last key and the program has still not ended, so
  // leftover Escapes choose nothing.
  EXPECT_EQ(Menu.MenuKey, platform::EscapeKey);
  // The first showing has the same text at the same place in the bitmap font, so code that set one
  // fixed font for every showing would fail one of the two tests.
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MenuBox),
                         Lettered(MenuBox, Cyan, 305, 67, "MENU", White, {Triplex})));
  for (const Button& button : MainButtons) {
    EXPECT_TRUE(SamePixels(PixelsOf(game.surface, button.inside), ButtonPicture(button, Cyan, {Triplex})))
        << button.label;
  }
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainStrip), Plain(MainStrip, Black)));
  // The same table as for the first showing, so anything the match leaves on these points fails.
  for (const Probe& probe : TitleProbes) {
    EXPECT_EQ(game.Pixel(probe.x, probe.y), probe.colour) << "at " << probe.x << ", " << probe.y;
  }
}

// GoogleTest needs the generated names to be unique and free of spaces and punctuation, which
// limits what a new route can be called.
INSTANTIATE_TEST_SUITE_P(Routes, TitleScreenAfterMatch,
                         testing::Values(MatchRoute{"TwoPlayers", {"Space", "Down", "Enter"}},
                                         MatchRoute{"Computer",
                                                    {"Space", "Down", "Down", "Enter", "Down", "Enter"}}),
                         ParamName{});

}  // namespace
