#include "programs/WebRecording.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FrameHash.h"
#include "platform/recording/PictureLog.h"
#include "platform/recording/Quoting.h"
#include "platform/recording/ScriptFile.h"
#include "platform/recording/ScriptReader.h"
#include "platform/recording/ScriptRecorder.h"
#include "platform/recording/ShownPictures.h"
#include "platform/web/PageImports.h"

namespace programs {

using platform::recording::EscapedForMessage;
using platform::recording::MostPathBytes;

namespace {

std::string recording;
std::unique_ptr<platform::recording::ScriptRecorder> recorder;
platform::recording::PictureLogWriter pictureLog;

// The replay's file name (which 0) or text (1); nothing when the page has none, or one
// longer than mostBytes (tooLong).
std::optional<std::string> ReplayText(int which, std::size_t mostBytes, bool& tooLong) {
  const int length = paletki_replay_text(which, nullptr, 0);
  if (length < 0) return std::nullopt;
  tooLong = static_cast<std::size_t>(length) > mostBytes;
  if (tooLong) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  if (paletki_replay_text(which, text.data(), length + 1) != length) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void Refuse(const std::string& message) {
  paletki_replay_refused(message.data(), static_cast<int>(message.size()));
}

}  // namespace

void KeepWebRecording(platform::web::WebConsole& console) {
  recorder = std::make_unique<platform::recording::ScriptRecorder>(
      console.ClockAtStart(), [](std::string_view lines) { recording += lines; });
  console.SetTimelineObserver(recorder.get());
  if (paletki_keeps_pictures() != 1) return;
  // Handed to the page as they come: the game's memory has no room for a long game's.
  console.SetPictureObserver([](std::uint64_t gameTime, const platform::FrameBuffer& screen) {
    const std::string line =
        platform::recording::ShownPictureLine({gameTime, screen.Version(), platform::HashFrame(screen)});
    const std::string picture = pictureLog.Add(screen);
    paletki_picture_kept(line.data(), static_cast<int>(line.size()), picture.data(),
                         static_cast<int>(picture.size()));
  });
}

bool StartWebReplay(platform::web::WebConsole& console) {
  // A name longer than any a message shows is not read at all.
  bool tooLong = false;
  const std::optional<std::string> name = ReplayText(0, 4 * MostPathBytes, tooLong);
  const std::string shown = EscapedForMessage(name.value_or("recording"));
  const std::optional<std::string> text = ReplayText(1, platform::recording::MostScriptBytes, tooLong);
  if (tooLong) {
    Refuse(shown + ": cannot read the script: " + platform::recording::TooLargeMessage());
    return false;
  }
  if (!text) return true;
  platform::recording::ScriptReading reading = platform::recording::ParseScript(*text, shown);
  if (reading.error) {
    Refuse(platform::recording::DescribeError(*reading.error, shown));
    return false;
  }
  // The page keeps no recording of a replay: the recording is the one it plays.
  console.SetTimelineObserver(nullptr);
  recording.clear();
  console.StartReplay(std::move(reading.script.timeline));
  return true;
}

}  // namespace programs

extern "C" {

// The running game's recording, a script of `paletki_recording_length` bytes, for the page
// to save.
EMSCRIPTEN_KEEPALIVE const char* paletki_recording() {
  return programs::recording.data();
}
EMSCRIPTEN_KEEPALIVE int paletki_recording_length() {
  return static_cast<int>(programs::recording.size());
}
}
