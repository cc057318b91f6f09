// Stand-in until the title screen lands: enters the graphics mode and ends.
#include "shell/MainProgram.h"

#include "match/MatchState.h"
#include "platform/Crt.h"
#include "platform/Graph.h"
#include "shell/MenuState.h"

MenuState Menu;

void ResetGameState() {
  Menu = {};
  Match = {};
}

void MainProgram() {
  platform::DetectGraph(Menu.GraphDriver, Menu.GraphMode);
  platform::InitGraph(Menu.GraphDriver, Menu.GraphMode, ":");
  platform::ClearDevice();
  platform::ReadKey();
  platform::EndProgram(0);
}
