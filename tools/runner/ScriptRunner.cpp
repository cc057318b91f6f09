#include "tools/runner/ScriptRunner.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Surface.h"
#include "platform/VirtualConsole.h"
#include "platform/recording/Quoting.h"
#include "programs/InProcessRun.h"
#include "tools/runner/PngSnapshot.h"

namespace runner {

using platform::recording::EscapedForMessage;
using platform::recording::PictureFollower;
using platform::recording::ScriptSnapshot;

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

// Hands the console the input as its clock comes to it: every input up to where the clock
// goes, and the next one after that, where a wait for a key would go. Inputs of one time
// are handed over as one, their keys in order: they reach the game at one delivery either
// way (a Ctrl-Break is a mark beside the key buffer, not in it), and millions of them at
// one time then take no more room than their keys.
class InputFeed {
 public:
  explicit InputFeed(InputSource& source) : source_(source), next_(source.Next()) {}

  std::vector<platform::TimedInput> Through(std::uint64_t time) {
    std::vector<platform::TimedInput> handed;
    while (next_ && (handed.empty() || handed.back().time <= time)) {
      platform::TimedInput input = std::move(*next_);
      next_ = source_.Next();
      while (next_ && next_->time == input.time) {
        input.ctrlBreak = input.ctrlBreak || next_->ctrlBreak;
        input.keys.insert(input.keys.end(), next_->keys.begin(), next_->keys.end());
        next_ = source_.Next();
      }
      handed.push_back(std::move(input));
    }
    return handed;
  }

 private:
  InputSource& source_;
  std::optional<platform::TimedInput> next_;
};

// The virtual console with the feed's input: what is due from the start at once, the rest
// before the clock moves on to it.
class FedConsole : public platform::VirtualConsole {
 public:
  FedConsole(const platform::VirtualTimeline& timeline, InputFeed& feed)
      : VirtualConsole(Start(timeline, feed)), feed_(feed) {}

  // The clock is about to move to `time`.
  void FeedThrough(std::uint64_t time) {
    for (platform::TimedInput& input : feed_.Through(time))
      AddInput(std::move(input));
  }

 private:
  static platform::VirtualTimeline Start(const platform::VirtualTimeline& timeline, InputFeed& feed) {
    return {feed.Through(0), timeline.endTime, timeline.clockAtStart};
  }

  InputFeed& feed_;
};

// The inputs of a timeline held whole.
class TimelineInput : public InputSource {
 public:
  explicit TimelineInput(const std::vector<platform::TimedInput>& inputs) : inputs_(inputs) {}
  std::optional<platform::TimedInput> Next() override {
    if (next_ == inputs_.size()) return std::nullopt;
    return inputs_[next_++];
  }

 private:
  const std::vector<platform::TimedInput>& inputs_;
  std::size_t next_ = 0;
};

}  // namespace

RunResult RunScript(const Script& script, const RunOptions& options) {
  TimelineInput input(script.timeline.inputs);
  return RunScript(script, input, options);
}

RunResult RunScript(const Script& script, InputSource& input, const RunOptions& options) {
  InputFeed feed(input);
  auto console = std::make_unique<FedConsole>(script.timeline, feed);
  auto surface = std::make_unique<platform::Surface>();
  console->SetDisplayAvailable(options.displayAvailable);
  SnapshotTaker snapshots(script, surface->Frame(), options.baseDirectory);
  const std::vector<ShownPicture> none;
  PictureFollower pictures(options.shownPictures ? *options.shownPictures : none, surface->Frame());
  console->SetClockObserver([&](std::uint64_t from, std::uint64_t to) {
    pictures.At(from);
    console->FeedThrough(to);
    snapshots.TakeBefore(to);
  });
  console->SetPollObserver([&] { pictures.At(console->Now()); });

  RunResult result;
  try {
    const programs::RunEnd end = programs::RunInProcess(*console, *surface);
    // The run stands at its end too: a host may show the screen as the game left it (the page
    // paints at its next animation frame, after a Ctrl-Break as well).
    pictures.At(console->Now());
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
  if (options.shownPictures) {
    result.pictureHashes = pictures.Hashes();
    result.firstDifference = pictures.FirstDifference();
    result.firstDifferingPicture = pictures.FirstDifferingPicture();
    result.firstDifferingPoint = pictures.FirstDifferingPoint();
  }
  return result;
}

}  // namespace runner
