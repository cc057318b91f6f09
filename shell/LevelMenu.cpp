#include "shell/LevelMenu.h"

#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuHighlight.h"
#include "shell/MenuState.h"

namespace {

constexpr MenuColumn LevelColumn{390, 510, 150, 180, DrawLevelLabels};

}  // namespace

void DrawLevelLabels() {
  platform::OutTextXY(420, 213, "Poziom 1");
  platform::OutTextXY(420, 263, "Poziom 2");
  platform::OutTextXY(420, 313, "Poziom 3");
}

void DrawLevelMenu() {
  using namespace platform;
  SetColor(Red);
  SetFillStyle(SolidFill, Cyan);
  Bar(390, 200, 510, 230);
  Bar(390, 250, 510, 280);
  Bar(390, 300, 510, 330);
  Rectangle(389, 199, 511, 231);
  Rectangle(388, 198, 512, 232);
  Rectangle(389, 249, 511, 281);
  Rectangle(388, 248, 512, 282);
  Rectangle(389, 299, 511, 331);
  Rectangle(388, 298, 512, 332);
  DrawLevelLabels();
}

// Drawn over the title screen, clearing nothing; the only way out is choosing a level.
// The labels come out red because DrawLevelMenu set red and nothing here changes it.
void RunLevelMenu() {
  platform::SetTextStyle(platform::TriplexFont, platform::HorizontalDirection, 1);
  Menu.HighlightTop = 150;
  Menu.HighlightBottom = 180;
  Menu.MenuSelection = 1;
  Menu.MenuDone = MenuRunning;
  DrawLevelMenu();
  do {
    TakeMenuKey();
    TestDownMove(LevelColumn);
    TestUpMove(LevelColumn);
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
