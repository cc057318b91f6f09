#pragma once
// An online game's timeline (every input both machines' games got, in order, and the
// clock at the start) played again on the virtual console, its pictures hashed at the same
// checkpoints as the players' were: the replay must give the same hashes.
#include <vector>

#include "online/PictureCheck.h"
#include "platform/FrameBuffer.h"
#include "platform/VirtualConsole.h"

namespace online {

class ReplayConsole : public platform::VirtualConsole {
 public:
  ReplayConsole(platform::VirtualTimeline timeline, const platform::FrameBuffer& screen)
      : VirtualConsole(std::move(timeline)), screen_(screen) {}

  void Delay(std::uint16_t ms) override {
    Check();
    VirtualConsole::Delay(ms);
  }
  const std::vector<PictureHash>& Pictures() const { return pictures_; }

 protected:
  void PollInput(bool polling) override {
    Check();
    VirtualConsole::PollInput(polling);
  }

 private:
  void Check() {
    if (const auto hash = checkpoints_.At(Now(), screen_, Side::Right)) pictures_.push_back(*hash);
  }

  const platform::FrameBuffer& screen_;
  Checkpoints checkpoints_;
  std::vector<PictureHash> pictures_;
};

}  // namespace online
