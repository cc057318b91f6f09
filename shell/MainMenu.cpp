#include "shell/MainMenu.h"

#include "match/ComputerMatch.h"
#include "match/TwoPlayerMatch.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/LevelMenu.h"
#include "shell/MenuHighlight.h"
#include "shell/MenuState.h"

namespace {

constexpr MenuColumn MainColumn{260, 380, 100, 130, RedrawMenuLabels};

}  // namespace

void RedrawMenuLabels() {
  platform::SetColor(platform::Red);
  platform::OutTextXY(287, 163, "2 Graczy");
  platform::OutTextXY(280, 213, "Vs Komputer");
  platform::OutTextXY(300, 263, "KONIEC");
}

// The steps after a match still run in the same pass; they stay quiet only because every
// match hands back a key byte that no test matches, and it goes into MenuKey.
void RunMainMenu() {
  platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  Menu.HighlightBottom = 130;
  Menu.HighlightTop = 100;
  Menu.MenuSelection = 1;
  Menu.MenuDone = MenuRunning;
  do {
    TakeMenuKey();
    TestDownMove(MainColumn);
    TestUpMove(MainColumn);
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
