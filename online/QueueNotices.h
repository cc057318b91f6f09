#pragma once
// What a place in the relay's queue of those who play anyone says, in one set of words for
// both hosts: the page's control beside "Graj z kimkolwiek" (online/web/js/online-anyone.js
// shows what these give it) and the desktop's stderr (online/live/QueuePlace).
#include <cstdint>
#include <optional>
#include <string>

namespace online {

// While the place waits, `seconds` after it was taken: "Czekam na przeciwnika… M:SS".
std::string QueueWaitNotice(int seconds);
// Why the place ended with nobody to play: the relay's Ended reason, or none when the
// connection closed (or never opened).
std::string QueueEndNotice(std::optional<std::uint8_t> reason);

}  // namespace online
