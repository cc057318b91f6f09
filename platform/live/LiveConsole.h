#pragma once
// The console of the real game: the desktop's window, keyboard, game controllers and event
// wait (LiveHost), and the operating system's clock, signals and stdout (platform/posix/).
// The waiting, pacing, presenting and key repeats are HostConsole's; this supplies its hooks.
#include <SDL.h>

#include "platform/FrameBuffer.h"
#include "platform/host/HostConsole.h"
#include "platform/live/LiveHost.h"

namespace platform::live {

class LiveConsole : public host::HostConsole, private LiveHost::Listener {
 public:
  explicit LiveConsole(const FrameBuffer& screen);

  bool OpenDisplay() override;
  void Write(std::string_view text) override;
  [[noreturn]] void EndProgram(int exitCode) override;

  // The window, keyboard and controllers, for what a room shows before and after its game.
  LiveHost& Host() { return host_; }

  // How the picture is scaled (the largest 4:3 area by default), from the next present on.
  void SetScaling(host::Scaling scaling) { host_.Display().SetScaling(scaling); }

 protected:
  host::Nanoseconds Now() override;
  void HandleEvents() override;
  bool DisplayOpen() const override { return host_.IsOpen(); }
  void WaitForEvent(host::Nanoseconds until) override;
  void SleepUntil(host::Nanoseconds deadline) override;
  bool ShowPicture(const FrameBuffer& screen, bool whole) override;
  void ReplayOver(std::uint64_t gameTime) override;

 private:
  void EventTaken(const SDL_Event& event, host::HostAction action) override;

  LiveHost host_;
  bool playing_ = false;  // the keys type into the game
};

}  // namespace platform::live
