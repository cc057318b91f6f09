// The level menu, reached through the real main menu or called on its own, on the
// virtual console.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "MenuPictures.h"
#include "match/MatchState.h"
#include "shell/LevelMenu.h"
#include "shell/MenuState.h"

namespace {

using namespace menu_pictures;

// From the start of the program to the level menu: close the title screen, take
// "Vs Komputer".
const std::vector<std::string_view> ToLevelMenu{"Space", "Down", "Down", "Enter"};

// The keys follow those that open the level menu. With an empty list the run stops there, with the
// menu waiting for its first key.
harness::Script LevelMenuThen(const std::vector<std::string_view>& keys) {
  harness::Script script = Typed(ToLevelMenu);
  return Typed(script, keys, 1000);
}

TEST(LevelMenu, DrawnBesideTheMainMenuWhichKeepsItsHighlight) {
  harness::VirtualGame game(LevelMenuThen({}));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  // 1 is still the main menu's "Vs Komputer"; the levels are 2 to 4, so no level button is
  // highlighted yet. The highlight's top fits the same sum as for the levels: 50 * (1 + 2) = 150.
  EXPECT_EQ(Menu.MenuSelection, 1);
  EXPECT_EQ(Menu.HighlightTop, 150);
  EXPECT_EQ(Menu.HighlightBottom, 180);
  // The Enter that took "Vs Komputer" is still stored, and must not count as the choice of a
  // level.
  EXPECT_EQ(Menu.MenuKey, platform::EnterKey);
  EXPECT_EQ(Menu.MenuDone, MenuRunning);
  EXPECT_EQ(Match.ComputerReach, 0);

  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainButtons[0].inside),
                         ButtonPicture(MainButtons[0], Cyan, {Triplex})));
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainButtons[1].inside),
                         ButtonPicture(MainButtons[1], White, {Triplex})));
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainButtons[2].inside),
                         ButtonPicture(MainButtons[2], Cyan, {Bitmap, Triplex})));
  for (const Button& button : LevelButtons) {
    EXPECT_TRUE(SamePixels(PixelsOf(game.surface, button.inside), ButtonPicture(button, Cyan, {Triplex})))
        << button.label;
    const Region& in = button.inside;
    // The frame is two pixels thick, just outside the button's inside: rings 1 and 2 are red at
    // two opposite corners and in the middle of the bottom edge, and the third pixel out from the
    // top left corner is black again.
    for (int ring = 1; ring <= 2; ++ring) {
      EXPECT_EQ(game.Pixel(in.x1 - ring, in.y1 - ring), Red) << button.label;
      EXPECT_EQ(game.Pixel(in.x2 + ring, in.y2 + ring), Red) << button.label;
      EXPECT_EQ(game.Pixel((in.x1 + in.x2) / 2, in.y2 + ring), Red) << button.label;
    }
    EXPECT_EQ(game.Pixel(in.x1 - 3, in.y1 - 3), Black) << button.label;
  }
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, LevelStrip), Plain(LevelStrip, Black)));
  EXPECT_EQ(game.Pixel(51, 71), White);  // the credit panels stay
  EXPECT_EQ(game.Pixel(521, 71), White);
}

// Two runs are compared, one that ends before the Enter and one that goes on to type it. The
// frame's version must be the same in both, besides the menu state being unchanged.
TEST(LevelMenu, EnterAtOnceDoesNothing) {
  harness::VirtualGame before(LevelMenuThen({}));
  before.RunProgram();
  harness::VirtualGame game(LevelMenuThen({"Enter"}));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_EQ(Menu.MenuSelection, 1);
  EXPECT_EQ(Menu.MenuDone, MenuRunning);
  EXPECT_EQ(Match.ComputerReach, 0);
  EXPECT_EQ(game.surface.Frame().Version(), before.surface.Frame().Version());
}

// One row serves three tests: the picture before Enter, the reach after it through the whole
// program, and the state left behind when the menu is called alone.
struct LevelCase {
  const char* name;
  // GoogleTest finds this friend through the argument's type and prints the name where it would
  // otherwise dump the bytes of the struct.
  friend void PrintTo(const LevelCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string_view> keys;  // before the Enter that chooses
  // 2 to 4 for the three levels; 1 means that none has been picked yet.
  std::uint8_t selection;
  // Equal to selection - 2, as LevelButtons counts from 0.
  std::uint8_t highlighted;  // index of the white level button
  std::int16_t reach;        // after Enter
  // Black after a Down that moved, Cyan after an Up that moved. A key that moves nothing leaves
  // the colour alone, which is why UpOnLevelOne still expects Black.
  std::uint8_t fillColour;   // left by the last move
};

// BackUp goes 1, 2, 3, 4 and back to 3, so the button with index 1 is white and the reach is 170.
// The ends do not wrap round: a fourth Down stays on 4, and Up on level one stays on 2. Capital P
// and H have the character codes 80 and 72, the same numbers as the scan codes of Down and Up, and
// they move the highlight like those keys.
const LevelCase LevelCases[] = {
    {"Down", {"Down"}, 2, 0, 150, Black},
    {"DownTwice", {"Down", "Down"}, 3, 1, 170, Black},
    {"DownThrice", {"Down", "Down", "Down"}, 4, 2, 230, Black},
    {"DownOnLevelThree", {"Down", "Down", "Down", "Down"}, 4, 2, 230, Black},
    {"UpOnLevelOne", {"Down", "Up"}, 2, 0, 150, Black},
    {"BackUp", {"Down", "Down", "Down", "Up"}, 3, 1, 170, Cyan},
    {"CapitalPAndH", {"P", "P", "H"}, 2, 0, 150, Cyan},
    {"OtherKeysStay", {"Down", "Esc", "x"}, 2, 0, 150, Black},
};

class LevelMenuChoice : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelMenuChoice, HighlightPixelsBeforeEnter) {
  const LevelCase& level = GetParam();
  harness::VirtualGame game(LevelMenuThen(level.keys));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_EQ(Menu.MenuSelection, level.selection);
  // Selection 2 gives 200 and selection 4 gives 300, each with a bottom edge 30 lower.
  EXPECT_EQ(Menu.HighlightTop, 50 * (level.selection + 2));
  EXPECT_EQ(Menu.HighlightBottom, Menu.HighlightTop + 30);
  for (int i = 0; i < 3; ++i) {
    const std::uint8_t background = i == level.highlighted ? White : Cyan;
    EXPECT_TRUE(SamePixels(PixelsOf(game.surface, LevelButtons[i].inside),
                           ButtonPicture(LevelButtons[i], background, {Triplex})))
        << LevelButtons[i].label;
  }
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, LevelStrip), Plain(LevelStrip, Black)));
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainButtons[1].inside),
                         ButtonPicture(MainButtons[1], White, {Triplex})))
      << "Vs Komputer stays highlighted";
}

TEST_P(LevelMenuChoice, EnterThroughTheMainMenuSetsTheReach) {
  const LevelCase& level = GetParam();
  // Copied because the row is const and shared with the other tests; the Enter belongs to this run
  // alone.
  std::vector<std::string_view> keys = level.keys;
  keys.push_back("Enter");
  harness::VirtualGame game(LevelMenuThen(keys));
  game.RunProgram();
  EXPECT_FALSE(game.exitCode);
  EXPECT_EQ(Match.ComputerReach, level.reach);
}

// Called on its own, with the Enter that took "Vs Komputer" still in MenuKey.
TEST_P(LevelMenuChoice, LeavesTheMenuStateForTheMainMenu) {
  const LevelCase& level = GetParam();
  std::vector<std::string_view> keys = level.keys;
  keys.push_back("Enter");
  harness::VirtualGame game(Typed(keys));
  game.EnterGraphicsMode();
  // Set by hand to stand for the main menu's Enter, since the menu is entered directly here. The
  // first key typed must still be read as a move.
  Menu.MenuKey = platform::EnterKey;
  ASSERT_TRUE(game.Run([] { RunLevelMenu(); }));
  EXPECT_EQ(Match.ComputerReach, level.reach);
  EXPECT_EQ(Menu.MenuKey, platform::EnterKey);
  EXPECT_EQ(Menu.MenuSelection, level.selection);
  EXPECT_EQ(Menu.MenuDone, MenuFinished);
  // The colour, fill and text style are what the main menu goes on drawing with, so they are part
  // of what the call hands back.
  EXPECT_EQ(game.surface.Color(), Red);
  EXPECT_EQ(game.surface.CurrentFill(), (platform::FillSettings{platform::SolidFill, level.fillColour}));
  EXPECT_EQ(game.surface.Style(), Triplex);
}

INSTANTIATE_TEST_SUITE_P(Keys, LevelMenuChoice, testing::ValuesIn(LevelCases), ParamName{});

// A later choice replaces the reach; it is not reset between matches.
TEST(LevelMenu, KeepsTheLastChoiceUntilTheNext) {
  // One script feeds both calls: the first uses up the keys to its Enter, the second reads the
  // remaining two. A single Down then gives 150, so the menu starts again above level one; had it
  // stayed on level three, Down would have left the reach at 230.
  harness::VirtualGame game(Typed({"Down", "Down", "Down", "Enter", "Down", "Enter"}));
  game.EnterGraphicsMode();
  ASSERT_TRUE(game.Run([] { RunLevelMenu(); }));
  EXPECT_EQ(Match.ComputerReach, 230);
  ASSERT_TRUE(game.Run([] { RunLevelMenu(); }));
  EXPECT_EQ(Match.ComputerReach, 150);
}

}  // namespace
