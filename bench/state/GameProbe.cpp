/*
 * Plays the game on a virtual console and does one process's part of the benchmark from the
 * console's clock observer. The scout looks for the longest unbroken stretch of rally frames; the
 * other roles wait for the clock to reach keepAt and follow the game from there. The reference run
 * records picture hashes, which must be in Shared() before another role compares its own with
 * them. Figures leave through Shared(), and a process ends by _exit, usually in the middle of the
 * game's run.
 */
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
  Probe(GameRole role, KeepKind kind, std::uint64_t keepAt, const BenchPipes& pipes,
        const platform::FrameBuffer& screen)
      : role_(role), kind_(kind), keepAt_(keepAt), pipes_(pipes), screen_(screen) {}

  // The clock is about to leave `from` for `to`: the picture of `from` is whole.
  void ClockMoves(std::uint64_t from, std::uint64_t to) {
    if (role_ == GameRole::Scout) return Scout(from, to);
    if (!started_) {
      // Starts at the first move from keepAt_ or later. With keepAt_ 1000 and moves from 990 and
      // 1006, keptAt_ becomes 1006, and played time counts from there.
      if (from < keepAt_) return;
      Start(from);
    }
    // The starting move is followed as well, with 0 ms played.
    Follow(from);
  }

  // The game's run ended before this process's part was done.
  [[noreturn]] void RunEnded(std::uint64_t at) {
    if (role_ == GameRole::Scout) {
      Shared().rally = best_;
      _exit(0);
    }
    GiveUp(pipes_.report.write,
           "the game's run ended at " + std::to_string(at) + " ms, before its part was played");
  }

 private:
  void Scout(std::uint64_t from, std::uint64_t to) {
    const std::int16_t wanted = Shared().wantedFrame;
    // A rally frame is known by a clock step of exactly FrameDelay; a wantedFrame of 0 accepts any
    // delay.
    const bool rallyFrame = Match.RallyState == RallyRunning && Match.FrameDelay > 0 &&
                            to - from == static_cast<std::uint64_t>(Match.FrameDelay) &&
                            (wanted == 0 || Match.FrameDelay == wanted);
    // Moves 100 to 120 and 120 to 140 at a delay of 20 make one stretch of two frames, 100 to 140.
    // A jump from 140 to 500 then leaves an empty stretch at 140, and the next frame, from 500,
    // opens a new one.
    if (!rallyFrame || from != current_.end) current_ = {from, from, Match.FrameDelay, Match.FrameDelay, 0};
    if (!rallyFrame) return;
    current_.end = to;
    current_.frames += 1;
    if (Match.FrameDelay < current_.shortestFrame) current_.shortestFrame = Match.FrameDelay;
    if (Match.FrameDelay > current_.longestFrame) current_.longestFrame = Match.FrameDelay;
    // Strictly longer, so the earliest of equally long stretches stays.
    if (current_.end - current_.start > best_.end - best_.start) best_ = current_;
  }

  void Start(std::uint64_t from) {
    started_ = true;
    keptAt_ = from;
    SharedFigures& shared = Shared();
    if (role_ == GameRole::Reference) {
      shared.frameDelay = Match.FrameDelay;
    } else if (role_ == GameRole::Plain) {
      forward_ = &shared.plain;
    } else {
      // Everything after this call runs once in the running copy and again in each restored copy,
      // so each takes its own baselines and fills its own figures. A restored copy has the probe's
      // fields as they stood at the keep.
      const KeepOutcome outcome = KeepByFork(pipes_);
      restored_ = outcome.restored;
      forward_ = restored_ ? &shared.restores[outcome.restore].forward : &shared.running;
    }
    if (forward_) *forward_ = {};
    // The faults first: a process's first getrusage takes some 30 us (measured here).
    faultsAtStart_ = MinorFaults();
    // Read last, so that preparing the figures is not charged to the game.
    cpuAtStart_ = CpuNow();
  }

  void Follow(std::uint64_t from) {
    const std::uint64_t played = from - keptAt_;
    if (forward_ && kind_ == KeepKind::Timing) Mark(played);
    // Hashing costs CPU time, so a timing run looks at no picture until its last mark is taken.
    // Mark runs before this test, so the move that takes the last mark is also the first one
    // looked at.
    const bool looks =
        role_ == GameRole::Reference || kind_ == KeepKind::Memory || marked_ == std::size(ForwardMarks);
    if (looks) {
      const std::uint64_t hash = platform::HashFrame(screen_);
      if (role_ == GameRole::Reference)
        Record(from, hash);
      else
        Compare(from, hash);
    }
    switch (role_) {
      case GameRole::Scout:
        return;
      case GameRole::Reference:
        if (played >= RunningCopyPlays) {
          if (const auto bytes = PrivateWritableBytes()) Shared().privateWritableBytes = *bytes;
          _exit(0);
        }
        return;
      case GameRole::Plain:
        // One matching picture is enough for the plain run; a mismatch has already ended it in
        // Compare.
        if (looks) _exit(0);
        return;
      case GameRole::Kept:
        break;
    }
    if (restored_) {
      if (played >= RestoredCopyPlays) _exit(0);
      return;
    }
    // At most one pause per move, reported by its planned offset: a pause due at 1000 and reached
    // at 1016 is reported as 1000. It comes before the exit test below, so one due on the last
    // move is still made.
    if (kind_ == KeepKind::Memory && paused_ < std::size(RunningCopyPauses) &&
        played >= RunningCopyPauses[paused_]) {
      Pause(RunningCopyPauses[paused_]);
      paused_ += 1;
    }
    if (played >= RunningCopyPlays) _exit(0);
  }

  // The CPU and the faults so far, at each of ForwardMarks as the game passes it.
  void Mark(std::uint64_t played) {
    // One move can pass several marks, which then get nearly the same figures.
    while (marked_ < std::size(ForwardMarks) && played >= ForwardMarks[marked_]) {
      forward_->cpuNanoseconds[marked_] = CpuNow() - cpuAtStart_;
      forward_->minorFaults[marked_] = MinorFaults() - faultsAtStart_;
      marked_ += 1;
    }
  }

  void Record(std::uint64_t from, std::uint64_t hash) {
    SharedFigures& shared = Shared();
    if (shared.referenceFrames == MostReferenceFrames)
      GiveUp(pipes_.report.write, "more clock moves than the reference has room for");
    shared.reference[shared.referenceFrames++] = {from, hash};
  }

  // The picture must be the reference's at the same clock move; a copy that looks at
  // some pictures only finds them further on in the reference.
  void Compare(std::uint64_t from, std::uint64_t hash) {
    const SharedFigures& shared = Shared();
    const std::string who = role_ == GameRole::Plain ? "the plain run"
                            : restored_              ? "a restored copy"
                                                     : "the running copy after the keep";
    // With reference times 10, 20 and 30, a copy that first looks at 30 moves compared_ from 0 to
    // 2 and matches there. The index only goes forward, so clock times must not go back.
    while (compared_ < shared.referenceFrames && shared.reference[compared_].time < from)
      compared_ += 1;
    if (compared_ >= shared.referenceFrames || shared.reference[compared_].time != from)
      GiveUp(pipes_.report.write, who + "'s clock moved from " + std::to_string(from) +
                                      " ms, where the uninterrupted run's never did");
    if (shared.reference[compared_].hash != hash)
      GiveUp(pipes_.report.write,
             who + "'s picture at " + std::to_string(from) + " ms differs from the uninterrupted run's");
    compared_ += 1;
    if (forward_) forward_->framesCompared += 1;
  }

  // Stands still while the conductor looks at the kept copy's memory.
  void Pause(std::uint64_t played) {
    const Report paused{Moment::Paused, getpid(), static_cast<std::int32_t>(played)};
    if (!WriteWhole(pipes_.report.write, &paused, sizeof paused)) _exit(1);
    char go = 0;
    // Blocks until the conductor writes a byte, whose value is ignored; if the conductor's end is
    // gone, the copy ends.
    if (!ReadWhole(pipes_.go.read, &go, 1)) _exit(1);
  }

  GameRole role_;
  KeepKind kind_;
  std::uint64_t keepAt_;
  const BenchPipes& pipes_;
  // The surface's own frame, not a snapshot, so each hash is of the picture as it is at that move.
  const platform::FrameBuffer& screen_;
  RallyStretch current_;
  RallyStretch best_;
  bool started_ = false;
  bool restored_ = false;
  std::uint64_t keptAt_ = 0;
  // Points into Shared(), so the figures outlive the process; it stays null for the scout and the
  // reference.
  PlayForward* forward_ = nullptr;
  std::int64_t cpuAtStart_ = 0;
  std::int64_t faultsAtStart_ = 0;
  std::size_t marked_ = 0;
  std::size_t paused_ = 0;
  // The next entry of the reference to look at; entries before it are used or passed over.
  std::size_t compared_ = 0;
};

}  // namespace

void PlayGame(const platform::recording::Script& script, GameRole role, KeepKind kind, std::uint64_t keepAt,
              const BenchPipes& pipes) {
  auto console = std::make_unique<platform::VirtualConsole>(script.timeline);
  auto surface = std::make_unique<platform::Surface>();
  Probe probe(role, kind, keepAt, pipes, surface->Frame());
  // Set before the run starts; the observer refers to the local probe, which must live as long as
  // the run.
  console->SetClockObserver([&](std::uint64_t from, std::uint64_t to) { probe.ClockMoves(from, to); });
  programs::RunInProcess(*console, *surface);
  // The scout's normal way out; in the other roles, getting here means that the game ended too
  // early.
  probe.RunEnded(console->Now());
}

}  // namespace state_bench
