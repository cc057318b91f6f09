#pragma once
// What both match kinds share: the match start, the per-rally set-up with its serve and wait
// for Enter, the rally loop, and the rally end. Everything that differs between the kinds
// comes in their MatchRules.
#include <cstdint>

#include "MatchRules.h"

// The key byte a match hands back to the menu that started it, as its last step: the letter
// Z, which no menu test matches, so that menu pass acts on nothing more.
inline constexpr std::uint8_t MatchLastKey = 'Z';  // 90

// A whole match: a cleared screen, the star field, the names, scores and hit count 0, then
// rallies until the match is over. Returns MatchLastKey.
[[nodiscard]] std::uint8_t PlayMatch(const MatchRules& rules);
// Repaints the court, puts paddles and ball at their start places, serves at random and
// waits for Enter. The ball is not drawn: the first frame draws it.
void StartRally(const MatchRules& rules);
// Runs key passes and frame passes until a point has been scored.
void RunRallyLoop(const MatchRules& rules);
// After a point: waits for any key; five points or Escape show the victory screen and end
// the match.
void EndRally();
