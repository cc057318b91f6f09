#pragma once
// What both match kinds share: the match start, the per-rally set-up with its serve and wait
// for Enter, the rally loop, and the rally end. Everything that differs between the kinds
// comes in their MatchRules.
#include "MatchRules.h"

// A whole match: a cleared screen, the star field, the names, scores and hit count 0, then
// rallies until the match is over; leaves MenuKey spent for the main menu.
void PlayMatch(const MatchRules& rules);
// Repaints the court, puts paddles and ball at their start places, serves at random and
// waits for Enter. The ball is not drawn: the first frame draws it.
void StartRally(const MatchRules& rules);
// Runs key passes and frame passes until a point has been scored.
void RunRallyLoop(const MatchRules& rules);
// After a point: waits for any key; five points or Escape show the victory screen and end
// the match.
void EndRally();
