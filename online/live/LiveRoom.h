#pragma once
// An online game on the desktop: the game plays on the desktop's console (LiveConsole, as
// the local game does: its window, keyboard, controllers, event wait, clock and signals),
// its timeline shared with the room (OnlinePlay); this is what the room adds: the relay's
// connection (RelayConnection, on its own thread, which wakes the console's event wait when
// something arrives) and the room's notices. The connection is opened again after a loss,
// as the page does, for as long as a seat is kept; a relay never reached is tried as long,
// and then given up. Before the game (the room's link, the wait for the other player) and
// after a room ended under it, the room looks after the window itself. What
// the page shows beside its picture goes into the window itself (WindowNotice: until the
// game starts over the whole window, with the room's link, which goes onto the clipboard;
// then beside or below the picture), into its title, and every new notice onto stderr. The
// window closed, SIGTERM and SIGHUP leave the room (the relay is told at once) and end the
// program with 0, as they end a local game, SIGQUIT likewise with its 131. SIGINT and Ctrl+Pause are Ctrl-Break, into both
// machines' games; before the game, or when the game then waits for the other side, they
// leave the room and end this program at once with "^C" and 255.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "online/OnlinePlay.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "online/live/RelayConnection.h"
#include "online/live/RoomLink.h"
#include "online/live/WindowNotice.h"
#include "platform/FrameBuffer.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PictureLayout.h"
#include "platform/live/LiveConsole.h"
#include "platform/live/LiveHost.h"

namespace online::live {

class LiveRoom final : public Surroundings, private platform::live::LiveHost::Listener {
 public:
  // The exit code when the room ends before the game does (the other player left, the
  // connection stayed lost, ...), once the person has closed the window.
  static constexpr int RoomEndedExitCode = 3;
  // How long the last messages may take to leave before the program ends.
  static constexpr platform::host::Nanoseconds LastWordsTime =
      1000 * platform::host::NanosecondsPerMillisecond;
  // An attempt to connect that has not opened by then is given up and made again.
  static constexpr platform::host::Nanoseconds AttemptTime =
      RelayConnection::ConnectSeconds * 1000 * platform::host::NanosecondsPerMillisecond;
  // A lost connection is tried again for as long as the relay keeps a seat.
  static constexpr platform::host::Nanoseconds ReconnectTime =
      SeatKeptMilliseconds * platform::host::NanosecondsPerMillisecond;

  // relay: the relay's address with the room in its query; the game plays on `console`.
  LiveRoom(platform::live::LiveConsole& console, const platform::FrameBuffer& screen, WebAddress relay);

  // Opens the window (black, until the game draws); false, and why, when it cannot.
  bool OpenDisplay(std::string& problem);
  // The room's link, shown while the creator waits for the guest, and put on the clipboard.
  void SetLink(std::string link);
  // The authorities a wss:// relay's certificate is checked by (RelayConnection).
  void TrustAuthorities(std::string file) { relay_.TrustAuthorities(std::move(file)); }
  // Starts the connection's thread and the first connection.
  bool Connect(std::string& problem);
  void Attach(Session& session) { session_ = &session; }
  // Until the session has started, with the window's events and the connection looked
  // after; a room that ends first ends the program as RoomEnded does.
  void WaitForStart();
  // The game plays from now on.
  void Attach(OnlinePlay& play);
  // Called at every look at what arrived, and before the program ends (a recording follows
  // the session's timeline and hashes).
  void SetFollower(std::function<void(Session&)> follower) { follower_ = std::move(follower); }

  // Surroundings
  platform::host::Nanoseconds Now() override;
  std::uint32_t TimeOfDay() override;
  void TakeIn() override;
  platform::host::Nanoseconds NextLook() override;
  void Send(const Bytes& message) override;
  void StatusChanged() override;
  void BreakTaken() override { breakTaken_ = true; }
  void Leaving() override { leaving_ = true; }
  void LastWords() override;
  [[noreturn]] void RoomEnded() override;

 private:
  platform::live::LiveHost& Host() { return console_.Host(); }
  // Takes in the window's events and the signals, before or after the game; `endOnKey`
  // when the room is over and any key ends the program.
  void TakeInWindow(bool endOnKey);
  void EventTaken(const SDL_Event& event, platform::host::HostAction action) override;
  void TakeInConnection();
  void ConnectionLost(platform::host::Nanoseconds now);
  void Redisplay();
  void Follow();
  // Ctrl-Break that cannot wait for the game: the room left, "^C", exit code 255.
  [[noreturn]] void LeaveAtBreak();
  // The window closed, SIGTERM: the room left, the program ended.
  [[noreturn]] void EndByHost(int exitCode);
  [[noreturn]] void End(int exitCode);

  platform::live::LiveConsole& console_;
  const platform::FrameBuffer& screen_;
  RelayConnection relay_;
  std::deque<RelayConnection::Event> held_;  // taken from the connection, not yet handed on
  bool endOnKey_ = false;  // the room is over: any key ends the program
  Session* session_ = nullptr;
  OnlinePlay* play_ = nullptr;
  std::function<void(Session&)> follower_;
  RoomView view_;
  // A Ctrl-Break went into the games: should the game wait for the other side before it
  // ends them, this program ends alone.
  bool breakTaken_ = false;
  // The connection: open, or an attempt under way since, or the next attempt due at.
  bool connected_ = false;
  std::optional<platform::host::Nanoseconds> attemptSince_;
  std::optional<platform::host::Nanoseconds> nextAttempt_;
  std::optional<platform::host::Nanoseconds> lostSince_;
  platform::host::Nanoseconds retryDelay_ = 0;
  std::string title_;
  std::string said_;      // the last notice said on stderr
  bool leaving_ = false;  // the window closed, SIGTERM: nothing more is said
};

// A new room's code from 80 bits of the system's random source.
RoomCode NewRoomCode();

}  // namespace online::live
