// Stand-in until the match state's own file lands.
#include "match/MatchState.h"

MatchState Match;
