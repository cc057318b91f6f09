#pragma once
// The match backdrop: 800 random pixels, one every 3 ms.
void DrawStarField();
