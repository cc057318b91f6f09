#pragma once
// What both match kinds share around the rally frame: the per-rally set-up with its serve
// and wait for Enter, the rally loop with each kind's key handling, and the rally end.
#include <string>

#include "RallyFrame.h"

// The match start: a cleared screen, the star field, the two names, scores and hit count 0.
void StartMatch(std::string leftName, std::string rightName);
// Repaints the court, puts paddles and ball at their start places, serves at random and
// waits for Enter. The ball is not drawn: the first frame draws it.
void StartRally(MatchKind kind);
// Runs key passes and frame passes until a point has been scored.
void RunRallyLoop(MatchKind kind);
// After a point: waits for any key; five points or Escape show the victory screen and end
// the match (RallyState 2).
void EndRally();
// Plays rallies until the match is over, then leaves MenuKey at 90 for the main menu.
void PlayRallies(MatchKind kind);
