#pragma once
// An online game in the browser page: the game plays on the page's console (WebConsole, as
// the local game does: its clock, its turns, its picture, its key events and gamepads), its
// timeline shared with the room (OnlinePlay); this is what the room adds: the relay's
// WebSocket (online/web/js/online.js), the room's timeline handed to the page, and the
// room's notices.
#include <cstdint>
#include <optional>

#include "online/OnlinePlay.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "platform/FrameBuffer.h"
#include "platform/web/WebConsole.h"

namespace online::web {

class OnlinePage final : public Surroundings {
 public:
  explicit OnlinePage(platform::web::WebConsole& console) : console_(console) {}

  void Attach(Session& session) { session_ = &session; }
  void Attach(OnlinePlay& play) { play_ = &play; }
  Session* AttachedSession() { return session_; }
  OnlinePlay* AttachedPlay() { return play_; }
  // Whether the game takes another message now: what it holds of the other side's keys,
  // in the lockstep and in the console, is not yet enough to go on with.
  bool ReadyForMore() const;

  // Surroundings
  platform::host::Nanoseconds Now() override;
  std::uint32_t TimeOfDay() override;
  void TakeIn() override;
  void Send(const Bytes& message) override;
  void StatusChanged() override;
  void LastWords() override;
  [[noreturn]] void RoomEnded() override;

 private:
  platform::web::WebConsole& console_;
  Session* session_ = nullptr;
  OnlinePlay* play_ = nullptr;
};

// The room of the page's arguments, "create CODE" or "join CODE [TOKEN] [watch]" (TOKEN:
// a seat's 32 hex digits), joined: waits for the game's start and returns the console the
// game plays on, on this frame buffer, its timeline shared with the room; nothing for
// arguments it cannot read. Never returns when the room ends before the start.
platform::web::WebConsole* StartInRoom(int argc, char** argv, const platform::FrameBuffer& screen);

}  // namespace online::web
