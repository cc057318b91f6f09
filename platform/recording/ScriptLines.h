#pragma once
// A game's timeline as script lines, as the hosts write their recordings and ScriptReader
// reads them back: the format and the time of day at the start, then each input as it
// comes, then (when the program ended by other means than the game) where it ended. Every
// piece is whole lines, so that a file cut short after any of them is still a script.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TimedInput.h"

namespace platform::recording {

// "format 1" and "clock HH:MM:SS.mmm".
std::string RecordingHeader(std::uint32_t clockAtStart);

// The input's lines: "break T" for its Ctrl-Break, then "key T CODE [SCAN]" for each
// keystroke, in order.
std::string InputLines(const TimedInput& input);

// "end T"; with `why`, what ended the run there as a comment after it ("end T # why",
// every byte of it that is not printable ASCII a '?'), which a reader skips.
std::string EndLine(std::uint64_t time, std::string_view why = {});

// A time of day in milliseconds since midnight as HH:MM:SS.mmm.
std::string ClockText(std::uint32_t milliseconds);

}  // namespace platform::recording
