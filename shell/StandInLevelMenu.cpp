// Stand-in until the level menu lands.
#include "match/MatchState.h"
#include "shell/LevelMenu.h"

void RunLevelMenu() { Match.ComputerReach = 150; }
void DrawLevelMenu() {}
void DrawLevelLabels() {}
