#pragma once
// What a player is told of the room, outside the picture: the page's notices (in the band
// below its picture, online/web/js/online.js) in the same words, for the desktop game's
// window title and stderr.
#include <string>

#include "online/Session.h"

namespace online {

// The notice for the room as it stands (the page's main line of text).
std::string Notice(const Status& status);
// "Opóźnienie klawiszy: D ms" while D is known and the room is open, else empty.
std::string DelayNotice(const Status& status);

}  // namespace online
