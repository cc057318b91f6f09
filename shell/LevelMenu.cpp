/*
 * Draws the three level buttons and loops over key bytes until Enter is pressed on one of them,
 * then leaves that level's reach in Match. The highlight moves through the shared Down and Up
 * steps, which work on Menu and call the label drawing back through LevelColumn.
 */
#include "shell/LevelMenu.h"

#include "match/MatchState.h"
#include "match/ScreenBox.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuGeometry.h"
#include "shell/MenuHighlight.h"
#include "shell/MenuState.h"

namespace {

constexpr MenuColumn LevelColumn{menu::LevelSlots, DrawLevelLabels};

}  // namespace

void DrawLevelLabels() {
  using menu::LevelLabelColumn;
  using menu::LevelSlots;
  // Button tops are at 200, 250 and 300, so the labels stand on rows 213, 263 and 313.
  platform::OutTextXY(LevelLabelColumn, LevelSlots.LabelRow(2), "Poziom 1");
  platform::OutTextXY(LevelLabelColumn, LevelSlots.LabelRow(3), "Poziom 2");
  platform::OutTextXY(LevelLabelColumn, LevelSlots.LabelRow(4), "Poziom 3");
}

void DrawLevelMenu() {
  using menu::LevelSlots;
  platform::SetColor(platform::Red);
  platform::SetFillStyle(platform::SolidFill, platform::Cyan);
  for (int slot = 2; slot <= 4; ++slot)
    BarOver(LevelSlots.Slot(slot));
  for (int slot = 2; slot <= 4; ++slot) {
    RectangleAround(Grown(LevelSlots.Slot(slot), 1));
    RectangleAround(Grown(LevelSlots.Slot(slot), 2));
  }
  DrawLevelLabels();
}

// Drawn over the title screen, clearing nothing; the only way out is choosing a level.
// The labels come out red because DrawLevelMenu set red and nothing here changes it.
void RunLevelMenu() {
  platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  Menu.HighlightTop = menu::LevelSlots.Slot(1).Y1;
  Menu.HighlightBottom = menu::LevelSlots.Slot(1).Y2;
  // MenuKey still holds the Enter that opened this menu from the main menu. Slot 1 matches none of
  // the tests below, so that Enter chooses nothing; a Down must come first.
  Menu.MenuSelection = 1;
  Menu.MenuDone = MenuRunning;
  DrawLevelMenu();
  do {
    TakeMenuKey();
    HandleDownKey(LevelColumn);
    HandleUpKey(LevelColumn);
    if (Menu.MenuSelection == 2 && Menu.MenuKey == platform::EnterKey) {
      Menu.MenuDone = MenuFinished;
      Match.ComputerReach = LevelReaches[0];
    }
    if (Menu.MenuSelection == 3 && Menu.MenuKey == platform::EnterKey) {
      Menu.MenuDone = MenuFinished;
      Match.ComputerReach = LevelReaches[1];
    }
    if (Menu.MenuSelection == 4 && Menu.MenuKey == platform::EnterKey) {
      Menu.MenuDone = MenuFinished;
      Match.ComputerReach = LevelReaches[2];
    }
  } while (Menu.MenuDone != MenuFinished);
}
