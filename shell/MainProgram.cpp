#include "shell/MainProgram.h"

#include "match/MatchState.h"
#include "platform/Graph.h"
#include "shell/MainMenu.h"
#include "shell/MenuState.h"
#include "shell/TitleScreen.h"

void ResetGameState() {
  Menu = {};
  Match = {};
}

// No result of the start-up is examined: a graphics mode that could not be entered ends
// the program at the first drawing.
void MainProgram() {
  platform::DetectGraph(Menu.GraphDriver, Menu.GraphMode);
  platform::InitGraph(Menu.GraphDriver, Menu.GraphMode, ":");
  for (;;) {
    DrawTitleScreen();
    RunMainMenu();
  }
}
