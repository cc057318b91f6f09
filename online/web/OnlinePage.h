#pragma once
// An online game in the browser page: the surroundings of the online console over the page
// (its clock, its waiting, its picture, its WebSocket through online/web/js/online.js), and
// the page's key events handed to the online console's keys.
#include <cstdint>
#include <optional>

#include "online/OnlineConsole.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/FrameBuffer.h"
#include "platform/web/BrowserGamepads.h"
#include "platform/web/PageExports.h"

namespace online::web {

class OnlinePage : public Surroundings, public platform::web::PageConsole {
 public:
  explicit OnlinePage(const platform::FrameBuffer& screen) : screen_(screen) {}

  void Attach(Session& session) { session_ = &session; }
  void Attach(OnlineConsole& console) {
    console_ = &console;
    gamepads_.emplace(console.Input());
  }
  Session* AttachedSession() { return session_; }
  // Whether the game takes another message now: what it holds of the other side's keys,
  // in the lockstep and in the console, is not yet enough to go on with.
  bool ReadyForMore() const;
  OnlineConsole* AttachedConsole() { return console_; }

  // Surroundings
  platform::host::Nanoseconds Now() override;
  std::uint32_t TimeOfDay() override;
  void TakeIn() override;
  void WaitUntil(platform::host::Nanoseconds until) override;
  void Show(const platform::FrameBuffer& screen) override;
  void Send(const Bytes& message) override;
  void Write(std::string_view text) override;
  [[noreturn]] void Stop(int exitCode) override;
  void StatusChanged() override;

  // PageConsole
  platform::web::KeyAction KeyWentDown(const platform::web::BrowserKey& key) override;
  void KeyWentUp(std::string_view code) override;
  void KeysReleased() override;
  bool GamepadSeen(int index, const platform::web::GamepadState& state) override;
  std::size_t KeysWaiting() const override;
  const platform::FrameBuffer& Picture() const override { return screen_; }

 private:
  static constexpr platform::host::Nanoseconds LongestRun = 10 * platform::host::NanosecondsPerMillisecond;
  void Suspend(double wakeAtMilliseconds, bool wakeOnKey);

  const platform::FrameBuffer& screen_;
  Session* session_ = nullptr;
  OnlineConsole* console_ = nullptr;
  // The page's gamepads as the online console's keys, once it is there.
  std::optional<platform::web::BrowserGamepads> gamepads_;
  platform::host::Nanoseconds resumedAt_ = 0;
};

// The room of the page's arguments, "create CODE" or "join CODE [TOKEN] [watch]" (TOKEN:
// a seat's 32 hex digits), joined: waits for the game's start and returns its console on
// this surface's frame buffer; nothing for arguments it cannot read. Never returns when
// the room ends before the start.
OnlineConsole* StartInRoom(int argc, char** argv, const platform::FrameBuffer& screen);

}  // namespace online::web
