/*
 * Writes a game's script, picture hashes and pictures to files while it is played, in one of two
 * ways. A local game pushes: Attach hangs observers on the console, and they write as inputs and
 * pictures come. A room is polled: Follow is called again and again, and each call writes what the
 * session has gained since the last one. Both need the files that Open has made, and both report a
 * failed write without stopping the game.
 */
#include "programs/LiveRecording.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/FrameHash.h"
#include "platform/posix/Signals.h"
#include "platform/recording/Quoting.h"
#include "platform/recording/ScriptLines.h"
#include "platform/recording/ShownPictures.h"

namespace programs {

using platform::recording::EscapedForMessage;

namespace {

// Xlib ends the program with exit() when the X server goes away: the recording's end is
// written then, as at every other end that is not the game's.
platform::live::LiveConsole* endingConsole = nullptr;
platform::recording::ScriptRecorder* endingRecorder = nullptr;

// An atexit handler takes no arguments, so Attach leaves it the console and recorder in the two
// pointers above, which own nothing.
void EndAtExit() {
  if (endingRecorder != nullptr && endingConsole != nullptr) endingRecorder->End(endingConsole->GameTime());
}

}  // namespace

std::optional<LiveRecording::Output> LiveRecording::OpenOutput(const std::string& path, const char* what,
                                                               bool& failed) {
  // An empty path is an option not given, not a failure. After one failure the remaining files are
  // not even opened: if the hashes' file cannot be made, the pictures' file is neither created nor
  // emptied, though the script's already was.
  if (path.empty() || failed) return std::nullopt;
  std::string problem;
  auto file = platform::posix::LineFile::Create(path, problem);
  if (!file) {
    std::fprintf(stderr, "paletki: cannot write the %s %s: %s\n", what, EscapedForMessage(path).c_str(),
                 problem.c_str());
    failed = true;
    return std::nullopt;
  }
  return Output{path, what, std::move(file)};
}

std::unique_ptr<LiveRecording> LiveRecording::Open(const LiveRecordingFiles& files) {
  std::unique_ptr<LiveRecording> recording(new LiveRecording());
  bool failed = false;
  recording->script_ = OpenOutput(files.script, "recording", failed);
  recording->frames_ = OpenOutput(files.frames, "pictures' hashes", failed);
  recording->pictures_ = OpenOutput(files.pictures, "pictures", failed);
  if (failed) return nullptr;
  return recording;
}

// The observers capture `this`, so the recording must live as long as the console may call them.
void LiveRecording::Attach(platform::live::LiveConsole& console) {
  if (frames_ || pictures_) {
    console.SetPictureObserver([this](std::uint64_t gameTime, const platform::FrameBuffer& screen) {
      PictureShown(gameTime, screen);
    });
  }
  if (!script_) return;
  recorder_ = std::make_unique<platform::recording::ScriptRecorder>(
      console.ClockAtStart(), [this](std::string_view lines) { script_->Write(lines); });
  console.SetTimelineObserver(recorder_.get());
  console.SetHostEndObserver([this](std::uint64_t gameTime) { recorder_->End(gameTime); });
  // SIGTERM lets the recording write its end first.
  platform::posix::DeferTermination();
  endingConsole = &console;
  endingRecorder = recorder_.get();
  // Exit handlers run in reverse order with the destructors of statics. Registered after main's
  // static recording and console were constructed, this one runs while both still exist.
  std::atexit(EndAtExit);
}

void LiveRecording::PictureShown(std::uint64_t gameTime, const platform::FrameBuffer& screen) {
  // Each file is checked by itself: once one has failed it is skipped, and the other goes on.
  if (frames_ && !frames_->file->Failed())
    frames_->Write(
        platform::recording::ShownPictureLine({gameTime, screen.Version(), platform::HashFrame(screen)}));
  if (pictures_ && !pictures_->file->Failed()) pictures_->Write(pictureLog_.Add(screen));
}

void LiveRecording::Follow(online::Session& session) {
  if (!following_ && script_) {
    // The timeline's lines as the lockstep lets each input through: nothing of it is kept
    // but what is not written yet.
    following_ = true;
    session.FollowTimeline([this](const platform::TimedInput& input) {
      unwritten_ += platform::recording::InputLines(input);
      lastInput_ = input.time;
    });
  }
  // The follower above is set before this return, so inputs let through early are gathered.
  // Writing waits for the start, whose clock the header needs.
  if (!session.Started()) return;
  if (script_ && !script_->file->Failed()) {
    if (!headerWritten_) script_->Write(platform::recording::RecordingHeader(session.GetStart().clock));
    headerWritten_ = true;
    if (!unwritten_.empty()) script_->Write(unwritten_);
    // A room that stopped the game: the replay stops where it did, the rule that fired beside.
    if (session.Stopped() && session.StoppedTime() && !endWritten_) {
      // Follow may be called again after the stop, so the end is written once. It never lies
      // before the last input: stopped at 1000 with an input at 1200, the end line says 1200.
      endWritten_ = true;
      script_->Write(platform::recording::EndLine(std::max(*session.StoppedTime(), lastInput_),
                                     "the room ended: " + session.GetStatus().reason));
    }
  }
  // Cleared even when the script's file has failed, or the lines would pile up for the rest of the
  // game.
  unwritten_.clear();
  if (frames_ && !frames_->file->Failed()) {
    const std::vector<online::PictureHash>& hashes = session.OwnPictures();
    std::string lines;
    // Resumes where the last call left off: with 3 written and 5 in the list, it adds entries 3
    // and 4 and ends at 5. This relies on the list only growing at its end.
    for (; hashesWritten_ < hashes.size(); ++hashesWritten_) {
      const online::PictureHash& hash = hashes[hashesWritten_];
      lines += platform::recording::ShownPictureLine({hash.time, hash.version, hash.hash});
    }
    if (!lines.empty()) frames_->Write(lines);
  }
}

void LiveRecording::Output::Write(std::string_view text) const {
  if (const auto problem = file->Write(text)) {
    std::fprintf(stderr, "paletki: cannot write the %s %s: %s; it stops here, the game goes on\n", what,
                 EscapedForMessage(path).c_str(), problem->c_str());
  }
}

}  // namespace programs
