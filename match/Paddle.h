#pragma once
// Moving a paddle bar by court::PaddleStep rows and drawing it again. The caller moves a paddle up only
// while its stop byte is not AtTopStop, and down only while it is not AtBottomStop.
#include <cstdint>

#include "MatchState.h"

void MovePaddleUp(PaddleBar& paddle, std::uint8_t& stop);
void MovePaddleDown(PaddleBar& paddle, std::uint8_t& stop);
