#pragma once
// One frame of a rally and the drawing steps it shares with the key handling.
#include <cstdint>

#include "MatchRules.h"
#include "MatchState.h"

// Walls, paddle hits with the speed adaptation, marks, misses and points, the winner
// test, the hit-count speed-up, the pause, and the ball's erase, step and redraw. Of the
// match kind's rules the frame reads only the Winner code of the left side.
void RunRallyFrame(const MatchRules& rules);
// The speed adaptation after the given paddle has struck the ball.
void AdjustFrameDelay(const PaddleBar& paddle, const PaddleMark& mark);
// The ball at (BallX, BallY): circles of radius 1 to court::BallRadius; light blue draws it,
// black erases it.
void DrawBall(std::uint16_t colour);
// A point mark at (MarkX, MarkY): circles of radius 1 to court::PointMarkRadius. The frame that
// scores ends the rally itself.
void DrawPointMark(std::uint16_t colour);
