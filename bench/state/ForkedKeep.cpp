#include "bench/state/ForkedKeep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "bench/state/Clocks.h"
#include "bench/state/SharedFigures.h"

namespace state_bench {

namespace {

std::string SystemError(const char* call) {
  return std::string(call) + ": " + std::strerror(errno);
}

}  // namespace

KeepOutcome KeepByFork(const BenchPipes& pipes) {
  SharedFigures& shared = Shared();
  shared.keepStartedAt = SteadyNow();
  const pid_t kept = fork();
  if (kept < 0) GiveUp(pipes.report.write, SystemError("fork of the kept copy"));
  if (kept > 0) {
    shared.forkReturnedAt = SteadyNow();
    return {};
  }
  // The kept copy: parked until a restore, which it hands to a new copy and waits out.
  // Stamped before the report, which the conductor may read as soon as it is written; the
  // report's write is the microsecond or two between this and the block.
  shared.parkedAt = SteadyNow();
  const Report parked{Moment::Parked, getpid(), 0};
  if (!WriteWhole(pipes.report.write, &parked, sizeof parked)) _exit(1);
  for (;;) {
    WakeCommand command;
    if (!ReadWhole(pipes.wake.read, &command, sizeof command)) _exit(1);  // the conductor is gone
    if (command.restore == EndRestores) _exit(0);
    if (command.restore < 0 || static_cast<std::size_t>(command.restore) >= MostRestores)
      GiveUp(pipes.report.write, "a restore beyond the figures' room");
    const pid_t woken = fork();
    if (woken < 0) GiveUp(pipes.report.write, SystemError("fork of a restored copy"));
    if (woken == 0) {
      shared.restores[command.restore].runsAt = SteadyNow();
      return {true, command.restore};
    }
    // One restored copy at a time: the figures of each are taken alone.
    int status = 0;
    if (waitpid(woken, &status, 0) != woken)
      GiveUp(pipes.report.write, SystemError("waitpid of a restored copy"));
    const Report ended{Moment::Restored, woken, status};
    if (!WriteWhole(pipes.report.write, &ended, sizeof ended)) _exit(1);
  }
}

}  // namespace state_bench
