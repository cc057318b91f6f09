#pragma once
// The pipes between the conductor and the game's processes: the game's copies report
// moments (parked, paused, a restore's end) on one pipe; the running copy waits for the
// word to go on at its pauses on another; the kept copy is parked on a third, blocked in a
// read until a restore wakes it. Every message is far shorter than PIPE_BUF, so writes
// from several copies never interleave.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace state_bench {

enum class Moment : std::int32_t {
  Parked,    // the kept copy is about to block
  Paused,    // the running copy stands at keptAt + value ms
  Restored,  // a woken copy ended; value is its wait status
  GaveUp,    // a copy could not go on; Shared().problem says why
};

struct Report {
  Moment moment = Moment::GaveUp;
  pid_t process = 0;
  std::int32_t value = 0;
};

// What wakes the kept copy: a restore to play on into Shared().restores[restore], or
// the end (EndRestores).
struct WakeCommand {
  std::int32_t restore = 0;
};
inline constexpr std::int32_t EndRestores = -1;

struct Pipe {
  int read = -1;
  int write = -1;
};

struct BenchPipes {
  Pipe report;
  Pipe go;
  Pipe wake;
};

// New pipes; false (errno set) if the system has none to give.
bool OpenPipes(BenchPipes& pipes);
// The ends the conductor keeps (report's read, go's and wake's write) or the game's copies
// keep (the others), closed in the other party.
void CloseGameEnds(BenchPipes& pipes);
void CloseConductorEnds(BenchPipes& pipes);

// Whole writes and reads; false when the other end is gone or the call failed.
bool WriteWhole(int fd, const void* data, std::size_t size);
bool ReadWhole(int fd, void* data, std::size_t size);

// In a game's copy: says why it cannot go on (in Shared().problem unless another copy said
// so first), reports GaveUp and ends the copy with exit code 3.
[[noreturn]] void GiveUp(int reportFd, const std::string& why);

}  // namespace state_bench
