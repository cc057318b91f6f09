#pragma once
// One whole match of a person (right paddle, "Gracz 2") against the computer (left paddle,
// "Sztuczna inteligencja:)"), whose paddle follows the ball after every frame.
#include <cstdint>

#include "MatchRules.h"

// Returns the key byte the match hands back to its menu (MatchLastKey).
[[nodiscard]] std::uint8_t PlayComputerMatch();
// The key pass of this match on MatchKey: ScanCodeUp and ScanCodeDown move the person's
// paddle, whichever way the ball travels; every other code does nothing.
void HandleComputerMatchKey();
// The computer's paddle after each frame: it follows BallY while the ball is left of
// ComputerReach and on its way to the computer.
void StepComputerPaddle();

extern const MatchRules ComputerRules;
