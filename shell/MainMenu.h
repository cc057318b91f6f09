#pragma once
// The main menu over the title screen: "2 Graczy", "Vs Komputer" and "KONIEC".

// Runs the menu until the match it started has returned; "KONIEC" ends the program.
void RunMainMenu();
// The main menu's labels step: writes the three labels in red, in the current text style,
// on the title screen and again after every highlight move.
void RedrawMenuLabels();
