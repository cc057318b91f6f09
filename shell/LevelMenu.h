#pragma once
// The level menu, drawn beside the main menu: sets ComputerReach for the level chosen.
#include <cstdint>

// ComputerReach for "Poziom 1", "Poziom 2" and "Poziom 3".
inline constexpr std::int16_t LevelReaches[3] = {150, 170, 230};

void RunLevelMenu();
void DrawLevelMenu();
void DrawLevelLabels();
