#pragma once
// The level menu, drawn beside the main menu: sets ComputerReach to 150, 170 or 230.
void RunLevelMenu();
void DrawLevelMenu();
void DrawLevelLabels();
