#pragma once
// What the benchmark's processes tell the conductor: one block of memory shared by all of
// them (mapped before the first fork), each field written by one process at a time. The
// pipes carry only the moments (BenchPipes.h), so that no figure has to fit a pipe's
// atomic write.
#include <cstddef>
#include <cstdint>

namespace state_bench {

inline constexpr std::size_t MostReferenceFrames = 4096;
inline constexpr std::size_t MostRestores = 64;
inline constexpr std::size_t ProblemLength = 256;

// The picture at one clock move: the screen as the clock is about to leave `time`.
struct ReferenceFrame {
  std::uint64_t time = 0;
  std::uint64_t hash = 0;
};

// Playing on from the kept moment: the CPU time and the minor page faults until game time
// reached the kept moment + each of ForwardMarks (GameProbe.h): 30 ms (a frame), 100 ms
// and 250 ms.
inline constexpr std::size_t ForwardMarkCount = 3;
struct PlayForward {
  std::int64_t cpuNanoseconds[ForwardMarkCount] = {};
  std::int64_t minorFaults[ForwardMarkCount] = {};
  std::uint32_t framesCompared = 0;
};

struct RestoreFigures {
  std::int64_t wokenAt = 0;  // the conductor's write to the kept copy
  std::int64_t runsAt = 0;   // the woken copy about to return into the game
  PlayForward forward;
};

// Where the game's rally frames run longest in the script, found by a first run.
struct RallyStretch {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::int16_t shortestFrame = 0;
  std::int16_t longestFrame = 0;
  std::uint32_t frames = 0;
};

struct SharedFigures {
  std::int16_t wantedFrame = 0;  // the scout's rally frames are of this pause only; 0: any
  RallyStretch rally;

  // One keep, with its restores.
  std::int16_t frameDelay = 0;             // the rally's frame at the kept moment
  std::int64_t keepStartedAt = 0;          // before fork(), in the running game
  std::int64_t forkReturnedAt = 0;         // fork() back in the running game
  std::int64_t parkedAt = 0;               // the kept copy about to block
  std::uint64_t privateWritableBytes = 0;  // of the uninterrupted run, a second on
  PlayForward plain;                       // a plain run, which never forked
  PlayForward running;                     // the running copy after the keep
  RestoreFigures restores[MostRestores];

  std::uint32_t referenceFrames = 0;
  ReferenceFrame reference[MostReferenceFrames];

  // Why a process of the benchmark gave up (the first to write it), for the conductor.
  char problem[ProblemLength] = {};
};

// The block, mapped shared before any fork; the same address in every process after.
SharedFigures& Shared();

}  // namespace state_bench
