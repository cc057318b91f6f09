/*
 * Defines the one Match object that the rally code works on.
 */
#include "match/MatchState.h"

MatchState Match;
