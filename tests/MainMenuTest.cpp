// The main menu of the real program on the virtual console: the highlight's pixels, the
// key bytes it acts on, the drawing state it leaves and the ways the program ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "MenuPictures.h"
#include "shell/MenuState.h"

namespace {

using namespace menu_pictures;

// A button's inside: its background and the fonts its label has been written in, in order.
struct Look {
  // The colour behind the label. ButtonPicture draws the expected inside from it and the styles.
  std::uint8_t background;
  // The order matters, as a later label is drawn over the earlier ones and does not erase them.
  std::vector<platform::TextStyle> styles;
};

// Only the Triplex label is listed: the highlight's bar has painted over the Bitmap one that the
// button started with.
const Look Highlighted{White, {Triplex}};
const Look Passed{Cyan, {Triplex}};                // the highlight has been over it
// No bar has covered this button yet, so pixels of the Bitmap label still show around the Triplex
// one.
const Look NotYetPassed{Cyan, {Bitmap, Triplex}};  // first label still under the rewritten one

// Keys typed in the menu, with the state and the three buttons they must leave.
struct MoveCase {
  const char* name;
  friend void PrintTo(const MoveCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string_view> keys;  // after the key that closes the title screen
  // 1 on entry, when no button is highlighted; 2 to 4 stand for the three buttons, so buttons[i]
  // is lit at selection i + 2.
  std::uint8_t selection;
  // 90 after a key that moved the highlight, otherwise the last byte read: 72 or 80 for an arrow
  // that could not move, 27 for Esc.
  std::uint8_t menuKey;
  Look buttons[3];
};

// BackUp, traced: the selection goes 1, 2, 3, 4 and back to 3, which leaves the middle button lit
// and the others passed. A fourth Down stays at 4, and Up stays at 2 instead of returning to 1.
// Capital P and H move like the arrows because their codes, 80 and 72, equal the arrows' second
// bytes.
const MoveCase MoveCases[] = {
    {"NoMove", {}, 1, 0, {{Cyan, {Bitmap}}, {Cyan, {Bitmap}}, {Cyan, {Bitmap}}}},
    {"UpOnSlotOne", {"Up"}, 1, 72, {{Cyan, {Bitmap}}, {Cyan, {Bitmap}}, {Cyan, {Bitmap}}}},
    {"Down", {"Down"}, 2, 90, {Highlighted, NotYetPassed, NotYetPassed}},
    {"DownDown", {"Down", "Down"}, 3, 90, {Passed, Highlighted, NotYetPassed}},
    {"DownThrice", {"Down", "Down", "Down"}, 4, 90, {Passed, Passed, Highlighted}},
    {"DownOnKoniec", {"Down", "Down", "Down", "Down"}, 4, 80, {Passed, Passed, Highlighted}},
    {"BackUp", {"Down", "Down", "Down", "Up"}, 3, 90, {Passed, Highlighted, Passed}},
    {"BackUpTwice", {"Down", "Down", "Down", "Up", "Up"}, 2, 90, {Highlighted, Passed, Passed}},
    {"UpOnTwoPlayers", {"Down", "Up"}, 2, 72, {Highlighted, NotYetPassed, NotYetPassed}},
    {"CapitalPAndH", {"P", "P", "P", "H"}, 3, 90, {Passed, Highlighted, Passed}},
    {"OtherKeysStay", {"Down", "x", "Esc"}, 2, 27, {Highlighted, NotYetPassed, NotYetPassed}},
};

class MainMenuMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(MainMenuMoves, HighlightPixelsAndState) {
  const MoveCase& move = GetParam();
  // Space closes the title screen; the case's own keys are added to the same script after it.
  harness::Script script = Typed({"Space"});
  Typed(script, move.keys, 100);
  harness::VirtualGame game(script);
  game.RunProgram();
  // The program must have used up the script and be waiting for more; if it had ended, the checks
  // below would not describe a menu in use.
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_EQ(Menu.MenuSelection, move.selection);
  EXPECT_EQ(Menu.MenuKey, move.menuKey);
  // The bar's position follows from the selection: 2 gives 150 to 180, 4 gives 250 to 280. The
  // formula holds on entry too, giving 100 for selection 1 although no button is lit.
  EXPECT_EQ(Menu.HighlightTop, 50 * (move.selection + 1));
  EXPECT_EQ(Menu.HighlightBottom, Menu.HighlightTop + 30);
  // No key in the table chooses an entry, so the menu must still be running.
  EXPECT_EQ(Menu.MenuDone, MenuRunning);
  for (int i = 0; i < 3; ++i) {
    const Look& look = move.buttons[i];
    EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainButtons[i].inside),
                           ButtonPicture(MainButtons[i], look.background, look.styles)))
        << MainButtons[i].label;
    // The bars cover only the inside: both frames stay red.
    EXPECT_EQ(game.Pixel(MainButtons[i].inside.x1 - 1, MainButtons[i].inside.y1 - 1), Red);
    EXPECT_EQ(game.Pixel(MainButtons[i].inside.x2 + 2, MainButtons[i].inside.y2 + 2), Red);
  }
  // The strip stays plain black wherever the highlight stands.
  EXPECT_TRUE(SamePixels(PixelsOf(game.surface, MainStrip), Plain(MainStrip, Black)));
}

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuMoves, testing::ValuesIn(MoveCases), ParamName{});

// Two runs whose pictures must be the same, and the second must draw nothing more.
void ExpectNothingMoreDrawn(const harness::VirtualGame& shorter, const harness::VirtualGame& longer) {
  // The version shows drawing that leaves the pixels as they were, which comparing the data alone
  // would miss.
  EXPECT_EQ(longer.surface.Frame().Version(), shorter.surface.Frame().Version());
  EXPECT_EQ(longer.surface.Frame().Data(), shorter.surface.Frame().Data());
}

TEST(MainMenu, EnterBeforeAnyMoveDoesNothing) {
  harness::VirtualGame before(Typed({"Space"}));
  before.RunProgram();
  harness::VirtualGame game(Typed({"Space", "Enter"}));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  // An empty exitCode means that the program has not ended.
  EXPECT_FALSE(game.exitCode);
  EXPECT_EQ(Menu.MenuSelection, 1);
  // Enter is read and stored although it chooses nothing: selection 1 is none of the buttons.
  EXPECT_EQ(Menu.MenuKey, platform::EnterKey);
  ExpectNothingMoreDrawn(before, game);
}

// The title screen takes an arrow's first byte (0); its second byte reaches the menu.
TEST(MainMenu, ArrowPressedOnTheTitleScreenActsThroughItsSecondByte) {
  // The reference run closes the title screen first, so its menu receives both bytes of Down.
  harness::VirtualGame typedApart(Typed({"Space", "Down"}));
  typedApart.RunProgram();
  harness::VirtualGame down(Typed({"Down"}));
  down.RunProgram();
  // The menu sees only 80, which is enough to move from 1 to 2. Menu is shared by the runs, so it
  // has to be checked before the next one starts.
  EXPECT_EQ(Menu.MenuSelection, 2);
  EXPECT_EQ(Menu.MenuKey, SpentMenuKey);
  EXPECT_EQ(down.surface.Frame().Data(), typedApart.surface.Frame().Data());

  harness::VirtualGame up(Typed({"Up"}));
  up.RunProgram();
  // The byte 72 cannot move the highlight from 1, so it stays in MenuKey instead of being
  // replaced.
  EXPECT_EQ(Menu.MenuSelection, 1);
  EXPECT_EQ(Menu.MenuKey, platform::ScanCodeUp);
}

// Three Downs bring the selection to 4, the last button, and Enter there ends the program.
TEST(MainMenu, KoniecEndsWithCodeZeroAndDrawsNothingMore) {
  harness::VirtualGame before(Typed({"Space", "Down", "Down", "Down"}));
  before.RunProgram();
  harness::VirtualGame game(Typed({"Space", "Down", "Down", "Down", "Enter"}));
  game.RunProgram();
  // Guards the next line, which reads the value and needs one to be there.
  ASSERT_TRUE(game.exitCode);
  EXPECT_EQ(*game.exitCode, 0);
  EXPECT_EQ(game.console.Output(), "");
  ExpectNothingMoreDrawn(before, game);
}

struct BreakCase {
  const char* name;
  friend void PrintTo(const BreakCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string_view> keysBefore;
};

class MainMenuBreak : public testing::TestWithParam<BreakCase> {};

// A break ends the program with 255 and a printed ^C, unlike Koniec, which gives 0 and prints
// nothing.
TEST_P(MainMenuBreak, EndsWithCaretCAndCode255) {
  harness::Script script = Typed(GetParam().keysBefore);
  script.Break(1000);
  harness::VirtualGame game(script);
  game.RunProgram();
  ASSERT_TRUE(game.exitCode);
  EXPECT_EQ(*game.exitCode, 255);
  EXPECT_EQ(game.console.Output(), "^C\n");
}

// The last case reaches selection 3 with two Downs, opens the level menu with Enter and moves
// there, so the break must end the program the same way outside the main menu.
INSTANTIATE_TEST_SUITE_P(Moments, MainMenuBreak,
                         testing::Values(BreakCase{"OnTheTitleScreen", {}}, BreakCase{"InTheMenu", {"Space"}},
                                         BreakCase{"AfterMoves", {"Space", "Down", "Down", "Up"}},
                                         BreakCase{"InTheLevelMenu",
                                                   {"Space", "Down", "Down", "Enter", "Down"}}),
                         ParamName{});

// The drawing state each moment leaves behind, which the next screen inherits.
struct StyleCase {
  const char* name;
  friend void PrintTo(const StyleCase& test, std::ostream* out) { *out << test.name; }
  std::vector<std::string_view> keys;
  platform::TextStyle style;
  std::uint8_t colour;
  std::uint8_t fillColour;
};

class MainMenuDrawingState : public testing::TestWithParam<StyleCase> {};

// Stops each run while it waits for a key and reads the settings that the last drawing left on the
// surface.
TEST_P(MainMenuDrawingState, CarriesOver) {
  const StyleCase& moment = GetParam();
  harness::VirtualGame game(Typed(moment.keys));
  game.RunProgram();
  ASSERT_TRUE(game.WaitingForKey());
  EXPECT_EQ(game.surface.Style(), moment.style);
  EXPECT_EQ(game.surface.Color(), moment.colour);
  // The fill must be solid at each moment; only its colour varies. The extra parentheses keep the
  // macro from splitting the braces at their comma.
  EXPECT_EQ(game.surface.CurrentFill(), (platform::FillSettings{platform::SolidFill, moment.fillColour}));
}

// Entering the menu turns the vertical font into the level one but keeps both colours. A move then
// sets the drawing colour to red, and the fill colour tells a first Down (black) from a later Up
// (cyan).
INSTANTIATE_TEST_SUITE_P(Moments, MainMenuDrawingState,
                         testing::Values(StyleCase{"AfterTitleScreen", {}, VerticalTriplex, Black, White},
                                         StyleCase{"AfterMenuEntry", {"Space"}, Triplex, Black, White},
                                         StyleCase{"AfterDown", {"Space", "Down"}, Triplex, Red, Black},
                                         StyleCase{
                                             "AfterUp", {"Space", "Down", "Down", "Up"}, Triplex, Red, Cyan}),
                         ParamName{});

}  // namespace
