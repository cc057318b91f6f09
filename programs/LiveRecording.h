#pragma once
// What `paletki --record FILE` and its companions write while the game is played: the
// game's timeline as a script (a line for each input as the console takes it in, so that
// whatever ends the program, the game's own end, the window closed, a signal, the X server
// gone, leaves a whole script behind), the hash of every picture shown (--record-frames)
// and, for tests, the pictures themselves (--record-pictures). In a room, the room's
// timeline (the same script on both machines, as the page records it) and the hashes of
// the pictures both machines compare.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/Session.h"
#include "platform/live/LiveConsole.h"
#include "platform/posix/LineFile.h"
#include "platform/recording/PictureLog.h"
#include "platform/recording/ScriptRecorder.h"
#include "programs/LiveOptions.h"

namespace programs {

class LiveRecording {
 public:
  // Creates or empties the files: nullptr, after saying why on stderr, when one cannot be.
  static std::unique_ptr<LiveRecording> Open(const LiveRecordingFiles& files);

  // Records what `console` takes in and shows from now on, and where the host ends it.
  void Attach(platform::live::LiveConsole& console);
  // In a room: writes what is new of the session's timeline and picture hashes (called as
  // the game goes on, and before the program ends).
  void Follow(online::Session& session);

 private:
  // One of the files; a failure to write it is told once, and the game goes on.
  struct Output {
    std::string path;
    const char* what;
    std::unique_ptr<platform::posix::LineFile> file;
    void Write(std::string_view text) const;
  };
  static std::optional<Output> OpenOutput(const std::string& path, const char* what, bool& failed);

  LiveRecording() = default;
  void PictureShown(std::uint64_t gameTime, const platform::FrameBuffer& screen);

  std::optional<Output> script_;
  std::optional<Output> frames_;
  std::optional<Output> pictures_;
  std::unique_ptr<platform::recording::ScriptRecorder> recorder_;
  platform::recording::PictureLogWriter pictureLog_;
  // How much of a room's timeline and hashes is written.
  bool following_ = false;
  bool headerWritten_ = false;
  bool endWritten_ = false;
  std::string unwritten_;  // the timeline's lines since the last write
  std::uint64_t lastInput_ = 0;
  std::size_t hashesWritten_ = 0;
};

}  // namespace programs
