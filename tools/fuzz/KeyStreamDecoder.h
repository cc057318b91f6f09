#pragma once
// Turns arbitrary bytes into a timeline of input for the game. Each record is a byte that
// gives the kind of input and the gap before it, then the byte of the key:
//   kind 0: the key byte as a character
//   kind 1: a two-byte key: 0, then the key byte
//   kind 2: a flood: the key byte as a character, 1 to 32 times at once (count: next byte)
//   kind 3: Ctrl-Break when the key byte is 0xBB, else an arrow (Up for an even byte)
// Gaps grow from 1 ms to 20 minutes over the 64 gap codes, so that fuzzed input can reach
// both fast play and long silences.
#include <cstddef>
#include <cstdint>

#include "platform/VirtualConsole.h"

namespace fuzz {

// Virtual time a fuzzed run may take.
inline constexpr std::uint64_t RunTimeLimit = 10ull * 60ull * 1000ull;

platform::VirtualTimeline DecodeKeyStream(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
