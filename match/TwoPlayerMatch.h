#pragma once
// One whole match between two people: "Gracz 1" on the left paddle with w and s, "Gracz 2"
// on the right one with the arrows, each only while the ball travels toward them.
#include <cstdint>

#include "MatchRules.h"

// Returns the key byte the match hands back to its menu (MatchLastKey).
[[nodiscard]] std::uint8_t PlayTwoPlayerMatch();
// The key pass of this match on MatchKey: small w and s for the left paddle, ScanCodeUp and
// ScanCodeDown for the right one, each only while the ball travels toward that side.
void HandleTwoPlayerKey();

extern const MatchRules TwoPlayerRules;
