#pragma once
// The PC's keys by the names browsers give key positions (KeyboardEvent.code, the same on
// every layout): "KeyW", "ArrowUp", "Numpad8". For a web host, as SDL's scan codes are for
// the live host.
#include <optional>
#include <string_view>

#include "platform/host/PcKey.h"

namespace platform::host {

// The PC's key at the position of this name; nothing for keys a PC keyboard does not have.
std::optional<PcKey> PcKeyOfCode(std::string_view code);

}  // namespace platform::host
