/*
 * Plays a script headless from the command line and, when asked, compares the replay with the
 * pictures a host showed. The script is read and checked whole, the list of shown pictures is
 * loaded if given, and only then does the game run. Its output and one line per compared picture
 * go to out, while problems go to err. A difference is explained, with both pictures saved where
 * the options allow, and decides the exit code; otherwise the exit code is the run's own.
 */
#include "tools/runner/CommandLine.h"

#include <filesystem>
#include <variant>

#include "platform/recording/PictureLog.h"
#include "platform/recording/Quoting.h"
#include "platform/recording/ScriptFile.h"
#include "platform/recording/ScriptReader.h"
#include "programs/CommandLine.h"
#include "tools/runner/PngSnapshot.h"

namespace runner {

using platform::recording::CheckScript;
using platform::recording::DescribeError;
using platform::recording::EscapedForMessage;
using platform::recording::HashText;
using platform::recording::MostScriptBytes;
using platform::recording::ReadScriptFile;
using platform::recording::ReadShownPictures;
using platform::recording::ScriptFileProblem;
using platform::recording::ScriptInput;
using platform::recording::ScriptReading;
using platform::recording::ShownPictureLine;
using platform::recording::ShownPicturesProblem;

namespace {

// A pictures log of a long game with many changes is far larger than a script.
constexpr std::size_t MostPictureLogBytes = std::size_t{1} << 30;

// The file names from the command line. An empty string means the option was not given, and the
// code below tests for exactly that.
struct Files {
  std::string script;
  std::string frames;       // the pictures a host showed: their hashes
  std::string pictures;     // and the pictures themselves
  std::string differences;  // where both pictures go when they differ
};

// Reads a file or says on err why it could not; "what" completes the sentence "cannot read the
// ...". The caller decides whether an empty result ends the program: it does for the hashes, but
// not for the pictures.
std::optional<std::string> ReadOrSay(const std::string& name, const char* what, std::size_t mostBytes,
                                     std::ostream& err) {
  auto file = ReadScriptFile(name, mostBytes);
  if (const auto* problem = std::get_if<ScriptFileProblem>(&file)) {
    err << EscapedForMessage(name) << ": cannot read the " << what << ": " << problem->message << "\n";
    return std::nullopt;
  }
  // Moved out of the variant because a pictures log may be up to 1 GiB, and a copy would need that
  // much again.
  return std::move(std::get<std::string>(file));
}

// Rebuilds a frame buffer from pixels stored row by row from the top, so that the PNG writer can
// take it: the pixel at x = 3, y = 2 comes from index 2 * ScreenWidth + 3.
platform::FrameBuffer PictureOf(const platform::FrameBuffer::Pixels& pixels) {
  platform::FrameBuffer picture;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x)
      picture.Plot(x, y, pixels[static_cast<std::size_t>(y * platform::ScreenWidth + x)]);
  }
  return picture;
}

// Says where the replay first differs from what the host showed, and keeps both pictures.
void TellDifference(const Files& files, const std::vector<ShownPicture>& shown, const RunResult& result,
                    std::ostream& err) {
  // The caller must have seen that firstDifference is set. The index counts from 0, while messages
  // and file names count from 1: index 0 is "picture 1" and picture-1-replay.png.
  const std::size_t index = *result.firstDifference;
  const ShownPicture& picture = shown[index];
  err << EscapedForMessage(files.script) << ": the replay differs from picture " << index + 1 << " of "
      << shown.size() << " that the host showed (game time " << picture.gameTime << " ms, version "
      << picture.version << "): ";
  // There are three cases. A hash at this index means the replay reached the same point with
  // another picture; no hash but a differing picture means it went past that point; neither means
  // it ended earlier.
  if (const auto& hash = result.pictureHashes[index]) {
    err << "the host's hash " << HashText(picture.hash) << ", the replay's " << HashText(*hash) << "\n";
  } else if (result.firstDifferingPicture) {
    err << "the replay never stood there; its first picture past it is at game time "
        << result.firstDifferingPoint.first << " ms, version " << result.firstDifferingPoint.second << "\n";
  } else {
    err << "the replay ended before it\n";
  }
  // Without --differences the message alone is enough. From here on, a file that cannot be written
  // or read is only reported, and the caller still returns the exit code for a difference.
  if (files.differences.empty()) return;
  const std::filesystem::path folder(files.differences);
  const std::string stem = "picture-" + std::to_string(index + 1);
  // Empty when the replay ended before the picture, so there is no replay image to save; the
  // host's picture can still be saved below.
  if (result.firstDifferingPicture) {
    const auto file = folder / (stem + "-replay.png");
    if (const auto problem = WritePngSnapshot(PictureOf(*result.firstDifferingPicture), file)) {
      err << "cannot write " << EscapedForMessage(file.string()) << ": " << *problem << "\n";
    } else {
      err << "the replay's picture: " << EscapedForMessage(file.string()) << "\n";
    }
  }
  if (files.pictures.empty()) return;
  const auto log = ReadOrSay(files.pictures, "pictures", MostPictureLogBytes, err);
  // The index from the hashes is used for the pictures log too, so both files must come from the
  // same recording.
  const auto pixels = log ? platform::recording::PictureFromLog(*log, index) : std::nullopt;
  if (!pixels) {
    // With no log, ReadOrSay has already told the reason, so only a log that lacks this picture
    // needs a message.
    if (log) err << EscapedForMessage(files.pictures) << ": no picture " << index + 1 << " in it\n";
    return;
  }
  const auto file = folder / (stem + "-shown.png");
  if (const auto problem = WritePngSnapshot(PictureOf(*pixels), file)) {
    err << "cannot write " << EscapedForMessage(file.string()) << ": " << *problem << "\n";
  } else {
    err << "the host's picture: " << EscapedForMessage(file.string()) << "\n";
  }
}

}  // namespace

// Returns the usage exit code for anything wrong with the input files, before the game starts. The
// option handlers fill files, which is declared before the program description and outlives it.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const RunOptions& options) {
  Files files;
  const programs::Program program = {
      .name = "paletki-script",
      .forms = {"[OPTION]... SCRIPT"},
      .description =
          "Plays the game headless on a virtual clock, with the timed keys of SCRIPT (a recording\n"
          "of a game too), writes the snapshots it asks for and prints what the game printed;\n"
          "the exit code is the game's. With --frames, it prints its own picture's hash at each\n"
          "picture a host showed, and says where the first one differs (exit code 4).",
      .options = {{"--frames", "FILE", "the pictures a host showed (paletki --record-frames)",
                   programs::Stores(files.frames)},
                  {"--pictures", "FILE",
                   "and the pictures themselves, for --differences (paletki --record-pictures)",
                   programs::Stores(files.pictures)},
                  {"--differences", "DIR", "where both pictures go when the replay differs",
                   programs::Stores(files.differences)}},
      .operands = {{"SCRIPT", programs::Stores(files.script)}},
  };
  if (const auto exitCode = programs::ReadCommandLine(program, arguments, out, err)) return *exitCode;
  // The file name is outside input too: messages show it escaped, as they show its words.
  const std::string name = EscapedForMessage(files.script);
  const auto file = ReadScriptFile(files.script);
  if (const auto* problem = std::get_if<ScriptFileProblem>(&file)) {
    err << name << ": cannot read the script: " << problem->message << "\n";
    return UsageExitCode;
  }
  // Read twice: checked whole first, so that nothing of a malformed script runs, and its
  // input again as the run goes, so that a long script is not held in memory twice over.
  const std::string& text = std::get<std::string>(file);
  const ScriptReading reading = CheckScript(text, name);
  if (reading.error) {
    err << DescribeError(*reading.error, name) << "\n";
    return UsageExitCode;
  }
  // Declared outside the block below because run keeps a pointer to it, and the messages after the
  // run read it again.
  std::vector<ShownPicture> shown;
  // A copy, since the caller's options are const and the list of shown pictures may have to be
  // added.
  RunOptions run = options;
  if (!files.frames.empty()) {
    const auto framesText = ReadOrSay(files.frames, "pictures' hashes", MostScriptBytes, err);
    if (!framesText) return UsageExitCode;
    auto read = ReadShownPictures(*framesText);
    if (const auto* problem = std::get_if<ShownPicturesProblem>(&read)) {
      err << EscapedForMessage(files.frames) << ":" << problem->line << ": " << problem->message << "\n";
      return UsageExitCode;
    }
    // Moved before its address is taken, so that the pointer refers to the vector that lives until
    // the end of the function.
    shown = std::move(std::get<std::vector<ShownPicture>>(read));
    run.shownPictures = &shown;
  }
  // The text belongs to file, which stays alive until the function returns, so the input can be
  // read from it throughout the run.
  ScriptInput input(text);
  const RunResult result = RunScript(reading.script, input, run);
  out << result.output;
  if (result.reason == StopReason::WaitingForKey) out << "waiting for a key at " << result.time << " ms\n";
  // pictureHashes runs parallel to shown, one entry for each picture. An empty entry means the
  // replay had no picture at that game time and version, and it is printed as missing so that the
  // lines still match the host's list one for one.
  for (std::size_t i = 0; i < result.pictureHashes.size(); ++i) {
    if (const auto& hash = result.pictureHashes[i]) {
      out << ShownPictureLine({shown[i].gameTime, shown[i].version, *hash});
    } else {
      out << "frame " << shown[i].gameTime << " " << shown[i].version << " missing\n";
    }
  }
  // Puts the game's output ahead of the messages on err when both go to the same place.
  out.flush();
  if (result.reason == StopReason::SnapshotFailed) err << result.error << "\n";
  // Comes before the normal return so that a replay that differs is not hidden by a game that
  // ended with exit code 0.
  if (result.firstDifference) {
    TellDifference(files, shown, result, err);
    return ReplayDiffersExitCode;
  }
  return result.exitCode;
}

}  // namespace runner
