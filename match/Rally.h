#pragma once
// What both match kinds share around the rally frame: the per-rally set-up with its serve
// and wait for Enter, and the rally loop with the key handling of each kind.
#include "RallyFrame.h"

void StartRally(MatchKind kind);
// Runs key passes and frame passes until a point has been scored.
void RunRallyLoop(MatchKind kind);
