#include "shell/MainMenu.h"

#include "match/ComputerMatch.h"
#include "match/TwoPlayerMatch.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/LevelMenu.h"
#include "shell/MenuGeometry.h"
#include "shell/MenuHighlight.h"
#include "shell/MenuState.h"

namespace {

constexpr MenuColumn MainColumn{menu::MainSlots, RedrawMenuLabels};

}  // namespace

void RedrawMenuLabels() {
  using menu::MainLabelColumns;
  using menu::MainSlots;
  platform::SetColor(platform::Red);
  platform::OutTextXY(MainLabelColumns[0], MainSlots.LabelRow(2), "2 Graczy");
  platform::OutTextXY(MainLabelColumns[1], MainSlots.LabelRow(3), "Vs Komputer");
  platform::OutTextXY(MainLabelColumns[2], MainSlots.LabelRow(4), "KONIEC");
}

// The steps after a match still run in the same pass; they stay quiet only because every
// match hands back a key byte that no test matches, and it goes into MenuKey.
void RunMainMenu() {
  platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  Menu.HighlightBottom = menu::MainSlots.Slot(1).Y2;
  Menu.HighlightTop = menu::MainSlots.Slot(1).Y1;
  Menu.MenuSelection = 1;
  Menu.MenuDone = MenuRunning;
  do {
    TakeMenuKey();
    HandleDownKey(MainColumn);
    HandleUpKey(MainColumn);
    if (Menu.MenuSelection == 2 && Menu.MenuKey == platform::EnterKey) {
      Menu.MenuKey = PlayTwoPlayerMatch();
      Menu.MenuDone = MenuFinished;
    }
    if (Menu.MenuSelection == 3 && Menu.MenuKey == platform::EnterKey) {
      RunLevelMenu();
      Menu.MenuKey = PlayComputerMatch();
      Menu.MenuDone = MenuFinished;
    }
    if (Menu.MenuSelection == 4 && Menu.MenuKey == platform::EnterKey) platform::EndProgram(0);
  } while (Menu.MenuDone != MenuFinished);
}
