#pragma once
// The level menu, drawn beside the main menu: sets ComputerReach for the level chosen.
#include <cstdint>

// ComputerReach for "Poziom 1", "Poziom 2" and "Poziom 3".
inline constexpr std::int16_t LevelReaches[3] = {150, 170, 230};

void RunLevelMenu();
// The three buttons and their labels, over whatever is on the screen.
void DrawLevelMenu();
// The level menu's labels step: writes the three labels in the current colour and text
// style, with the buttons and again after every highlight move.
void DrawLevelLabels();
