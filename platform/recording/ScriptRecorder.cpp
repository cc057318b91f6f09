#include "platform/recording/ScriptRecorder.h"

#include <algorithm>
#include <utility>

#include "platform/recording/ScriptLines.h"

namespace platform::recording {

ScriptRecorder::ScriptRecorder(std::uint32_t clockAtStart, Write write) : write_(std::move(write)) {
  write_(RecordingHeader(clockAtStart));
}

void ScriptRecorder::InputAdded(const TimedInput& input) {
  if (ended_) return;
  lastInput_ = std::max(lastInput_, input.time);
  write_(InputLines(input));
}

// An input already written may be due after the clock: the script's times never go back.
void ScriptRecorder::End(std::uint64_t gameTime) {
  if (ended_) return;
  ended_ = true;
  write_(EndLine(std::max(gameTime, lastInput_)));
}

}  // namespace platform::recording
