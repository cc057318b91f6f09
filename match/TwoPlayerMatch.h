#pragma once
// One whole match between two people; leaves MenuKey at 90 when it returns.
void PlayTwoPlayerMatch();
// The key pass of this match on MatchKey: small w and s for the left paddle, 72 and 80 for
// the right one, each only while the ball travels toward that side.
void HandleTwoPlayerKey();
