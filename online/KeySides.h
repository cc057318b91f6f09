#pragma once
// Each player's own Up and Down, whichever keys they press (the arrows, w and s, or the
// capitals H and P that the game reads as the arrows), become the keys of their side: the
// right side's arrows, the left side's w and s. Every other key stays as it is, so Enter,
// Escape and any key go on for both.
#include "online/Protocol.h"
#include "platform/KeyBuffer.h"

namespace online {

platform::Keystroke ForSide(Side side, const platform::Keystroke& key);

}  // namespace online
