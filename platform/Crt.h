#pragma once
// The console services as the game calls them: key polling and reading, pauses, random
// numbers, the decimal text of a number and program end, with the names of the key codes the
// game compares (KeyCodes.h). They act on the console that the host installed (Platform.h).
#include <cstdint>
#include <string>

#include "KeyCodes.h"

namespace platform {

bool KeyPressed();
std::uint8_t ReadKey();
void Delay(std::uint16_t ms);
// Seeds the random generator from the time of day.
void Randomize();
// A uniform integer 0 .. range - 1 (0 for a range of 0).
std::uint16_t Random(std::uint16_t range);
// The digits of a value, no blanks: 3 gives "3".
std::string DecimalText(long value);
[[noreturn]] void EndProgram(int exitCode);

}  // namespace platform
