#pragma once
// The victory screen: the disc grid, the winner's message by Winner, Winner reset, a key.
void ShowVictory();
