#pragma once
// The program's entry: enters the graphics mode, then shows the title screen and runs the
// main menu for ever. It ends only through the platform's program end.
void MainProgram();

// Puts every game variable back to zero, as at program start (for runs inside one process).
void ResetGameState();
