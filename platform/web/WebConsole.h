#pragma once
// The console of the game in a browser page: the waiting, pacing and presenting are
// HostConsole's; this supplies its hooks over the page (PageHost: wherever the game waits it
// is suspended, keys arrive from the page's key events meanwhile, and the page paints the
// frame buffer at its animation frames).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/FrameBuffer.h"
#include "platform/host/HostConsole.h"
#include "platform/host/Nanoseconds.h"
#include "platform/web/BrowserKeys.h"
#include "platform/web/PageExports.h"
#include "platform/web/PageHost.h"

namespace platform::web {

class WebConsole : public host::HostConsole, public PageConsole {
 public:
  // clockAtStart: the time of day (ms since midnight) at game time 0, when the page gives
  // one (its tests); else the page's time of day now.
  // keysFromStart: the page's keys play from the start; else (a room's page, before its
  // game) the page keeps them to itself until PlayKeys.
  WebConsole(const FrameBuffer& screen, std::optional<std::uint32_t> clockAtStart, bool keysFromStart = true);

  bool OpenDisplay() override;
  void Write(std::string_view text) override;
  [[noreturn]] void EndProgram(int exitCode) override;
  void PlayKeys() { page_.PlayInto(Keys()); }

  // The page's clock, turns and picture, for what a room shows before its game.
  PageHost& Page() { return page_; }

  KeyAction KeyWentDown(const BrowserKey& key) override { return page_.KeyWentDown(key); }
  void KeyWentUp(std::string_view code) override { page_.KeyWentUp(code); }
  void KeysReleased() override { page_.KeysReleased(); }
  bool GamepadSeen(int index, const GamepadState& state) override { return page_.GamepadSeen(index, state); }
  std::size_t KeysWaiting() const override { return WaitingKeys().Size(); }
  const FrameBuffer& Picture() const override { return Frame(); }
  void PicturePainted() override { PictureShown(); }

 protected:
  host::Nanoseconds Now() override { return PageHost::Now(); }
  // The page's key events have already typed their keys (and the console types the repeats
  // of a held one); what is left is giving the page its turn when the game has run long
  // without waiting.
  void HandleEvents() override { page_.TakeTurnIfDue(); }
  bool DisplayOpen() const override { return true; }
  void WaitForEvent(host::Nanoseconds until) override;
  void SleepUntil(host::Nanoseconds deadline) override;
  bool ShowPicture(const FrameBuffer& screen, bool whole) override;
  void ReplayOver(std::uint64_t gameTime) override;

 private:
  PageHost page_;
};

}  // namespace platform::web
