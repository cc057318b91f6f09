#pragma once
// Runs the real game, from MainProgram, on the virtual console and a real surface, with
// the script's input, and takes its snapshots on the way.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/recording/Script.h"
#include "platform/recording/ShownPictures.h"

namespace runner {

// The scripts and the pictures shown, as the recording format reads them.
using platform::recording::InputSource;
using platform::recording::Script;
using platform::recording::ShownPicture;

// The runner's own exit code when a snapshot cannot be written.
inline constexpr int SnapshotFailedExitCode = 3;

struct RunOptions {
  // Where relative snapshot files go; empty: the current directory.
  std::filesystem::path baseDirectory;
  // false: the graphics mode cannot be entered, as on a machine without a display.
  bool displayAvailable = true;
  // The pictures a host showed in the game the script records: the run hashes its own
  // picture at each of their points.
  const std::vector<ShownPicture>* shownPictures = nullptr;
};

enum class StopReason {
  ProgramEnded,    // the game ended itself; exitCode is its exit code
  EndReached,      // the script's end time
  WaitingForKey,   // the game waits for a key and the script holds no more
  SnapshotFailed,  // a snapshot could not be written; error says which and why
};

struct RunResult {
  int exitCode = 0;  // what the runner exits with
  StopReason reason = StopReason::ProgramEnded;
  std::uint64_t time = 0;  // virtual milliseconds when the run stopped
  std::string output;      // everything the game wrote to the console
  std::string error;       // set for SnapshotFailed
  // With shownPictures: the run's hash at each of them (nothing where it never stood), the
  // first that differs, and the run's own picture there.
  std::vector<std::optional<std::uint64_t>> pictureHashes;
  std::optional<std::size_t> firstDifference;
  std::optional<platform::FrameBuffer::Pixels> firstDifferingPicture;
  std::pair<std::uint64_t, std::uint64_t> firstDifferingPoint{};  // its game time and version
};

RunResult RunScript(const Script& script, const RunOptions& options = {});
// The same with the input from `input`, taken as the run comes to it (script.timeline's
// own inputs are not looked at).
RunResult RunScript(const Script& script, InputSource& input, const RunOptions& options = {});

}  // namespace runner
