#pragma once
// One whole match between two people; leaves MenuKey at 90 when it returns.
void PlayTwoPlayerMatch();
