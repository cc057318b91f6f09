#pragma once
// One whole match of a person (right paddle) against the computer (left paddle); leaves
// MenuKey at 90 when it returns.
void PlayComputerMatch();
void StepComputerPaddle();
