#pragma once
// The game's timeline written as a script while the game runs (a host's recording): the
// header at once, then each input's lines as it joins the timeline, and an end line when
// the program ends by other means than the game. Each piece goes to `write` whole.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/InputTimeline.h"

namespace platform::recording {

class ScriptRecorder : public InputTimeline::Observer {
 public:
  using Write = std::function<void(std::string_view lines)>;

  ScriptRecorder(std::uint32_t clockAtStart, Write write);

  void InputAdded(const TimedInput& input) override;

  // The program ends at `gameTime` for a reason of the host's (its window closed, a signal):
  // the script ends there, or at its last input if that is later, once.
  void End(std::uint64_t gameTime);

 private:
  Write write_;
  std::uint64_t lastInput_ = 0;
  bool ended_ = false;
};

}  // namespace platform::recording
