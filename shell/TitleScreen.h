#pragma once
// The title screen: the "MENU" box, the three menu buttons and the two credit panels. It
// waits for one key byte and throws it away.
void DrawTitleScreen();
