#include "tools/runner/ScriptRunner.h"

#include <memory>

#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"
#include "programs/Quoting.h"
#include "tools/runner/PngSnapshot.h"

namespace runner {

using programs::EscapedForMessage;

namespace {

struct SnapshotFailure {
  std::string message;
};

// Takes the script's snapshots in order as the virtual clock passes their times.
class SnapshotTaker {
 public:
  SnapshotTaker(const Script& script, const platform::FrameBuffer& screen, std::filesystem::path base)
      : script_(script), screen_(screen), base_(std::move(base)) {}

  // The clock is about to reach `to`: the screen holds everything drawn before it.
  void TakeBefore(std::uint64_t to) {
    while (next_ < script_.snapshots.size() && script_.snapshots[next_].time < to)
      Take(script_.snapshots[next_++]);
  }

  // The run is over and the screen can no longer change.
  void TakeRest() {
    while (next_ < script_.snapshots.size())
      Take(script_.snapshots[next_++]);
  }

 private:
  void Take(const ScriptSnapshot& snapshot) {
    const std::filesystem::path file = base_ / snapshot.file;
    if (const auto problem = WritePngSnapshot(screen_, file)) {
      throw SnapshotFailure{script_.name + ":" + std::to_string(snapshot.line) + ": cannot write snapshot " +
                            EscapedForMessage(file.string()) + ": " + *problem};
    }
  }

  const Script& script_;
  const platform::FrameBuffer& screen_;
  std::filesystem::path base_;
  std::size_t next_ = 0;
};

}  // namespace

RunResult RunScript(const Script& script, const RunOptions& options) {
  auto console = std::make_unique<platform::VirtualConsole>(script.timeline);
  auto surface = std::make_unique<platform::Surface>();
  console->SetDisplayAvailable(options.displayAvailable);
  SnapshotTaker snapshots(script, surface->Frame(), options.baseDirectory);
  console->SetClockObserver([&snapshots](std::uint64_t, std::uint64_t to) { snapshots.TakeBefore(to); });

  RunResult result;
  try {
    const programs::RunEnd end = programs::RunInProcess(*console, *surface);
    switch (end.cause) {
      case programs::RunEnd::Cause::Returned:  // MainProgram never returns; taken as a plain end
      case programs::RunEnd::Cause::ProgramEnded:
        result.reason = StopReason::ProgramEnded;
        result.exitCode = end.exitCode;
        break;
      case programs::RunEnd::Cause::EndReached:
        result.reason = StopReason::EndReached;
        break;
      case programs::RunEnd::Cause::WaitingForKey:
        result.reason = StopReason::WaitingForKey;
        break;
    }
    result.time = console->Now();
    snapshots.TakeRest();
  } catch (const SnapshotFailure& failure) {
    result.reason = StopReason::SnapshotFailed;
    result.exitCode = SnapshotFailedExitCode;
    result.time = console->Now();
    result.error = failure.message;
  }
  result.output = console->Output();
  return result;
}

}  // namespace runner
