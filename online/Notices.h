#pragma once
// What a player (or a watcher) is told of the room, outside the picture, in one set of
// words for both hosts: the page's band below its picture (online/web/js/online.js shows
// what PageView gives it, and holds no text of its own) and the desktop game's window title
// and stderr.
#include <string>

#include "online/Session.h"

namespace online {

// The notice for the room as it stands (the page's main line of text).
std::string Notice(const Status& status);
// "Opóźnienie klawiszy: D ms" while D is known and the room is open, else empty.
std::string DelayNotice(const Status& status);

// What is offered beside the notice.
struct Offers {
  bool link = false;       // the room's link to send the other player, with its copy button
  bool leave = false;      // leaving the room
  std::string playAlone;   // the label of a game without a room, once the room is over
  bool newRoom = false;    // opening a new room, once this one is over
  bool keysHelp = false;   // the keys' help: only for someone who plays
  bool operator==(const Offers&) const = default;
};
Offers OffersOf(const Status& status);

// Everything the page shows of the status, as one JSON object: phase, role, token (hex),
// notice, delay, the offers, the flags the page's tests read, why the room ended (the
// reason's number, the rule that fired) and the reconnection's times.
std::string PageView(const Status& status);

}  // namespace online
