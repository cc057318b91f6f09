#pragma once
// An online game in the browser page: the surroundings of the online console over the page
// as every console of the page has it (PageHost: its clock, its turns, its picture, its key
// events and gamepads, here into the online console's keys), with the relay's WebSocket
// (online/web/js/online.js) and the room's notices.
#include <cstdint>
#include <optional>

#include "online/OnlineConsole.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/FrameBuffer.h"
#include "platform/web/PageExports.h"
#include "platform/web/PageHost.h"

namespace online::web {

class OnlinePage : public Surroundings, public platform::web::PageConsole {
 public:
  explicit OnlinePage(const platform::FrameBuffer& screen) : screen_(screen) {}

  void Attach(Session& session) { session_ = &session; }
  void Attach(OnlineConsole& console) {
    console_ = &console;
    page_.PlayInto(console.Input());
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
  platform::web::KeyAction KeyWentDown(const platform::web::BrowserKey& key) override {
    return page_.KeyWentDown(key);
  }
  void KeyWentUp(std::string_view code) override { page_.KeyWentUp(code); }
  void KeysReleased() override { page_.KeysReleased(); }
  bool GamepadSeen(int index, const platform::web::GamepadState& state) override {
    return page_.GamepadSeen(index, state);
  }
  std::size_t KeysWaiting() const override;
  const platform::FrameBuffer& Picture() const override { return screen_; }

 private:
  const platform::FrameBuffer& screen_;
  platform::web::PageHost page_;
  Session* session_ = nullptr;
  OnlineConsole* console_ = nullptr;
};

// The room of the page's arguments, "create CODE" or "join CODE [TOKEN] [watch]" (TOKEN:
// a seat's 32 hex digits), joined: waits for the game's start and returns its console on
// this surface's frame buffer; nothing for arguments it cannot read. Never returns when
// the room ends before the start.
OnlineConsole* StartInRoom(int argc, char** argv, const platform::FrameBuffer& screen);

}  // namespace online::web
