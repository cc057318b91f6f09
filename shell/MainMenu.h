#pragma once
// The main menu over the title screen: "2 Graczy", "Vs Komputer" and "KONIEC".

// Runs the menu until the match it started has returned; "KONIEC" ends the program.
void RunMainMenu();
// Writes the three labels in red, in the current text style.
void RedrawMenuLabels();
