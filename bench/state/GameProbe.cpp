#include "bench/state/GameProbe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/state/Clocks.h"
#include "bench/state/ForkedKeep.h"
#include "bench/state/ProcessMemory.h"
#include "bench/state/SharedFigures.h"
#include "match/MatchState.h"
#include "platform/FrameHash.h"
#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "programs/InProcessRun.h"

namespace state_bench {

namespace {

std::int64_t MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Follows one run at its clock moves. Each process of the benchmark is one of these, the
// restored copies included (they are the kept copy's, which was the running copy's).
class Probe {
 public:
  Probe(GameRole role, std::uint64_t keepAt, const BenchPipes& pipes, const platform::FrameBuffer& screen)
      : role_(role), keepAt_(keepAt), pipes_(pipes), screen_(screen) {}

  // The clock is about to leave `from` for `to`: the picture of `from` is whole.
  void ClockMoves(std::uint64_t from, std::uint64_t to) {
    if (role_ == GameRole::Scout) return Scout(from, to);
    if (!started_) {
      if (from < keepAt_) return;
      Start(from);
    }
    Follow(from);
  }

  // The game's run ended before this process's part was done.
  [[noreturn]] void RunEnded(std::uint64_t at) {
    if (role_ == GameRole::Scout) {
      Shared().rally = best_;
      _exit(0);
    }
    GiveUp(pipes_.report.write, "the game's run ended at " + std::to_string(at) + " ms, before its part was played");
  }

 private:
  void Scout(std::uint64_t from, std::uint64_t to) {
    const std::int16_t wanted = Shared().wantedFrame;
    const bool rallyFrame = Match.RallyState == RallyRunning && Match.FrameDelay > 0 &&
                            to - from == static_cast<std::uint64_t>(Match.FrameDelay) &&
                            (wanted == 0 || Match.FrameDelay == wanted);
    if (!rallyFrame || from != current_.end) current_ = {from, from, Match.FrameDelay, Match.FrameDelay, 0};
    if (!rallyFrame) return;
    current_.end = to;
    current_.frames += 1;
    if (Match.FrameDelay < current_.shortestFrame) current_.shortestFrame = Match.FrameDelay;
    if (Match.FrameDelay > current_.longestFrame) current_.longestFrame = Match.FrameDelay;
    if (current_.end - current_.start > best_.end - best_.start) best_ = current_;
  }

  void Start(std::uint64_t from) {
    started_ = true;
    keptAt_ = from;
    SharedFigures& shared = Shared();
    if (role_ == GameRole::Uninterrupted) {
      shared.keptAt = from;
      shared.frameDelay = Match.FrameDelay;
      if (const auto bytes = PrivateWritableBytes()) shared.privateWritableBytes = *bytes;
      forward_ = &shared.uninterrupted;
    } else {
      const KeepOutcome outcome = KeepByFork(pipes_);
      if (outcome.restored) {
        restored_ = true;
        forward_ = &shared.restores[outcome.restore].forward;
      } else {
        forward_ = &shared.running;
      }
    }
    *forward_ = {};
    cpuAtStart_ = ProcessCpuNow();
    faultsAtStart_ = MinorFaults();
  }

  void Follow(std::uint64_t from) {
    const std::uint64_t played = from - keptAt_;
    for (std::size_t mark = 0; mark < std::size(ForwardMarks); ++mark) {
      if (marked_ == mark && played >= ForwardMarks[mark]) {
        forward_->cpuNanoseconds[mark] = ProcessCpuNow() - cpuAtStart_ - hashingCpu_;
        forward_->minorFaults[mark] = MinorFaults() - faultsAtStart_;
        marked_ += 1;
      }
    }
    const std::int64_t hashingStarted = ThreadCpuNow();
    const std::uint64_t hash = platform::HashFrame(screen_);
    hashingCpu_ += ThreadCpuNow() - hashingStarted;
    if (role_ == GameRole::Uninterrupted) {
      Record(from, hash);
      if (played >= RunningCopyPlays) _exit(0);
      return;
    }
    Compare(from, hash);
    if (restored_) {
      if (played >= RestoredCopyPlays) _exit(0);
      return;
    }
    if (paused_ < std::size(RunningCopyPauses) && played >= RunningCopyPauses[paused_]) {
      Pause(RunningCopyPauses[paused_]);
      paused_ += 1;
    }
    if (paused_ == std::size(RunningCopyPauses)) _exit(0);
  }

  void Record(std::uint64_t from, std::uint64_t hash) {
    SharedFigures& shared = Shared();
    if (shared.referenceFrames == MostReferenceFrames)
      GiveUp(pipes_.report.write, "more clock moves than the reference has room for");
    shared.reference[shared.referenceFrames++] = {from, hash};
  }

  // The picture must be the uninterrupted run's at the same clock move.
  void Compare(std::uint64_t from, std::uint64_t hash) {
    const SharedFigures& shared = Shared();
    const std::string who = restored_ ? "a restored copy" : "the running copy after the keep";
    if (compared_ >= shared.referenceFrames)
      GiveUp(pipes_.report.write, who + " went on past the uninterrupted run's pictures, at " + std::to_string(from) + " ms");
    const ReferenceFrame& expected = shared.reference[compared_];
    if (expected.time != from)
      GiveUp(pipes_.report.write, who + "'s clock moved from " + std::to_string(from) +
                                      " ms where the uninterrupted run's moved from " + std::to_string(expected.time) +
                                      " ms");
    if (expected.hash != hash)
      GiveUp(pipes_.report.write, who + "'s picture at " + std::to_string(from) +
                                      " ms differs from the uninterrupted run's");
    compared_ += 1;
    forward_->framesCompared = static_cast<std::uint32_t>(compared_);
  }

  // Stands still while the conductor looks at the kept copy's memory.
  void Pause(std::uint64_t played) {
    const Report paused{Moment::Paused, getpid(), static_cast<std::int32_t>(played)};
    if (!WriteWhole(pipes_.report.write, &paused, sizeof paused)) _exit(1);
    char go = 0;
    if (!ReadWhole(pipes_.go.read, &go, 1)) _exit(1);
  }

  GameRole role_;
  std::uint64_t keepAt_;
  const BenchPipes& pipes_;
  const platform::FrameBuffer& screen_;
  RallyStretch current_;
  RallyStretch best_;
  bool started_ = false;
  bool restored_ = false;
  std::uint64_t keptAt_ = 0;
  PlayForward* forward_ = nullptr;
  std::int64_t cpuAtStart_ = 0;
  std::int64_t faultsAtStart_ = 0;
  std::int64_t hashingCpu_ = 0;
  std::size_t marked_ = 0;
  std::size_t paused_ = 0;
  std::size_t compared_ = 0;
};

}  // namespace

void PlayGame(const platform::recording::Script& script, GameRole role, std::uint64_t keepAt, const BenchPipes& pipes) {
  auto console = std::make_unique<platform::VirtualConsole>(script.timeline);
  auto surface = std::make_unique<platform::Surface>();
  Probe probe(role, keepAt, pipes, surface->Frame());
  console->SetClockObserver([&](std::uint64_t from, std::uint64_t to) { probe.ClockMoves(from, to); });
  programs::RunInProcess(*console, *surface);
  probe.RunEnded(console->Now());
}

}  // namespace state_bench
