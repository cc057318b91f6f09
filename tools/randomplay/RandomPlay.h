#pragma once
// One run of the real game, from MainProgram, on the random-play console: seeded random
// input, every invariant checked as the game goes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "InputLog.h"
#include "PlayCounters.h"
#include "Violation.h"
#include "platform/FrameBuffer.h"
#include "platform/TimedInput.h"

namespace randomplay {

struct RunOptions {
  std::uint64_t seed = 1;
  std::uint64_t timeLimit = 4ull * 3600 * 1000;  // virtual milliseconds
  bool mayEndProgram = true;                     // false: the run goes on to its time limit
  InputLog* log = nullptr;                       // where the delivered inputs go, if anywhere
  // Called as the virtual clock moves, with the new time.
  std::function<void(std::uint64_t)> onClock;
};

enum class RunEnding : std::uint8_t { Koniec, CtrlBreak, TimeLimit, WaitingForKey, Violation };

struct RunReport {
  std::uint64_t seed = 0;
  std::uint32_t clockAtStart = 0;
  RunEnding ending = RunEnding::Violation;
  std::optional<Violation> violation;
  PlayCounters counters;
  std::uint64_t keystrokes = 0;
  std::uint64_t keystrokesDropped = 0;
  std::uint64_t virtualTime = 0;
  std::uint64_t screenHash = 0;  // of the final screen, to compare a replay with
};

// The time of day a seed's run starts at, in whole seconds as the runner's clock takes it.
std::uint32_t ClockAtStartForSeed(std::uint64_t seed);

RunReport PlayOneRun(const RunOptions& options);

// The program on the plain virtual console with a fixed timeline, checked in the same way.
// A run that waits for a key when the timeline has none left ends with WaitingForKey.
RunReport CheckTimeline(const platform::VirtualTimeline& timeline);

// FNV-1a over the screen's palette indices.
std::uint64_t ScreenHash(const platform::FrameBuffer& screen);

}  // namespace randomplay
