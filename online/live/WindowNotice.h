#pragma once
// What the desktop game shows of its room in the window itself, drawn by the host
// (platform/live/LiveDisplay's notice): until the game starts, over the whole black window,
// the page's notice, the room's link and whether it is on the clipboard; once it plays, the
// input delay and the notice in the black bands beside or below the picture, or over the
// picture's top border while the game stands still (waits, or the room is over). A relay
// never reached is said as such, not as a connection lost.
#include <string>

#include "online/Session.h"
#include "platform/host/NoticeLayout.h"

namespace online::live {

// What the desktop knows of its room beyond the session's status.
struct RoomView {
  std::string link;          // a new room's, for the creator to send
  bool linkCopied = false;   // it is on the clipboard
  std::string relay;         // the relay's address, as text
  bool relayReached = false; // a connection to it opened, once at least
  bool attemptFailed = false;  // an attempt to reach it failed
  bool started = false;      // the game has started
  bool stopped = false;      // the room ended under the game: a key ends the program
};

// The notice for the title and stderr: the page's, or the relay not reached.
std::string MainNotice(const Status& status, const RoomView& room);
// Whether the creator's link is shown.
bool LinkShown(const Status& status, const RoomView& room);
// What the window shows.
platform::host::Notice WindowNotice(const Status& status, const RoomView& room);

}  // namespace online::live
