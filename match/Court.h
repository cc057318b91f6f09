#pragma once
// The court: blue frame band, black playing field, white outlines, "Punkty" and the names.
#include <string>

void DrawCourt(std::string leftName, std::string rightName);
