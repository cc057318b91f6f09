#pragma once
// The desktop's place in the relay's queue of those who play anyone (paletki --play-anyone):
// a connection of its own to the relay, with `room=queue` in its query so that a proxy
// before several relays sends it to the one that holds the queue, kept until the relay pairs
// it with someone. The wait is told on stderr, with its time; an interrupt (Ctrl+C) or a
// request to end gives the place up.
#include <optional>
#include <string>

#include "online/Protocol.h"
#include "online/live/RoomLink.h"

namespace online::live {

struct Pairing {
  RoomCode code;
  bool creator = false;  // opens the room, on the right side; else joins it
};

// The pairing; or nothing, with why in `problem` (empty: the player gave the place up).
std::optional<Pairing> WaitForPairing(WebAddress relay, const std::string& authorities, std::string& problem);

}  // namespace online::live
