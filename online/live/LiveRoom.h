#pragma once
// An online game on the desktop: the online console's surroundings over the desktop's host
// (LiveHost: the window, keyboard, controllers and event wait, as the local game has them;
// the POSIX clock and signals) and the relay's connection (RelayConnection, on its own
// thread, which wakes the host's event wait when something arrives). The connection is opened again after a loss, as the page does, for as
// long as a seat is kept; a relay never reached is tried as long, and then given up. What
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

#include "online/OnlineConsole.h"
#include "online/Session.h"
#include "online/Surroundings.h"
#include "online/live/RelayConnection.h"
#include "online/live/RoomLink.h"
#include "online/live/WindowNotice.h"
#include "platform/FrameBuffer.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PictureLayout.h"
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

  // relay: the relay's address with the room in its query.
  LiveRoom(const platform::FrameBuffer& screen, WebAddress relay);

  // Opens the window (black, until the game draws); false, and why, when it cannot.
  bool OpenDisplay(std::string& problem);
  void SetScaling(platform::host::Scaling scaling) { host_.Display().SetScaling(scaling); }
  // The room's link, shown while the creator waits for the guest, and put on the clipboard.
  void SetLink(std::string link);
  // The authorities a wss:// relay's certificate is checked by (RelayConnection).
  void TrustAuthorities(std::string file) { relay_.TrustAuthorities(std::move(file)); }
  // Starts the connection's thread and the first connection.
  bool Connect(std::string& problem);
  void Attach(Session& session) { session_ = &session; }
  void Attach(OnlineConsole& console);
  // Called at every look at what arrived, and before the program ends (a recording follows
  // the session's timeline and hashes).
  void SetFollower(std::function<void(Session&)> follower) { follower_ = std::move(follower); }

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

 private:
  // Keys before the game starts type nothing.
  class NoKeys final : public platform::host::KeystrokeSink {
   public:
    void TakeKey(const platform::Keystroke&) override {}
    void TakeBreak() override {}
  };

  // Takes in the window's events and the signals; `endOnKey` when the room is over and any
  // key ends the program.
  void TakeInWindow(bool endOnKey);
  void EventTaken(const SDL_Event& event, platform::host::HostAction action) override;
  void TakeInConnection();
  void ConnectionLost(platform::host::Nanoseconds now);
  // When the connection is to be looked after next (an attempt's end, the next attempt).
  std::optional<platform::host::Nanoseconds> NextConnectionTime() const;
  void Redisplay();
  void Follow();
  // Ctrl-Break that cannot wait for the game: the room left, "^C", exit code 255.
  [[noreturn]] void LeaveAtBreak();
  // The window closed, SIGTERM: the room left, the program ended.
  [[noreturn]] void EndByHost(int exitCode);
  [[noreturn]] void End(int exitCode);

  const platform::FrameBuffer& screen_;
  NoKeys noKeys_;
  platform::host::HostKeys idleKeys_{noKeys_};
  platform::live::LiveHost host_{idleKeys_};
  RelayConnection relay_;
  std::deque<RelayConnection::Event> held_;  // taken from the connection, not yet handed on
  bool endOnKey_ = false;  // the room is over: any key ends the program
  Session* session_ = nullptr;
  OnlineConsole* console_ = nullptr;
  std::function<void(Session&)> follower_;
  RoomView view_;
  // A Ctrl-Break went into the games: should the game wait for the other side before it
  // ends them, this program ends alone.
  bool breakTaken_ = false;
  bool shown_ = false;      // the picture has been shown once
  bool redisplay_ = false;  // all of it is to be shown again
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
