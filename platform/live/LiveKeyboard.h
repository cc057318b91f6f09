#pragma once
// SDL's keyboard events to the shared keyboard (host::HostKeys). A key that types a
// character is known by its position when it goes down, and by the text that SDL sends
// next: the two together are one press, so Shift and the layout count and the character
// repeats while the key is held. SDL's own repeats, and the text they bring, count for
// nothing. Right Alt may be AltGr: the text tells whether it typed a character of its own.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/host/HostKeys.h"
#include "platform/host/Nanoseconds.h"
#include "platform/host/PcKey.h"

namespace platform::live {

class LiveKeyboard {
 public:
  explicit LiveKeyboard(host::HostKeys& keys) : keys_(keys) {}

  // Takes any event (key, text and focus events matter) that arrived at `now`; what the
  // host is to do besides.
  host::HostAction Handle(const SDL_Event& event, host::Nanoseconds now);

 private:
  // A character key that went down and waits for its text.
  struct Pending {
    host::PcKey key;
    host::KeyModifiers modifiers;
    std::optional<std::uint8_t> symbol;  // the key's own character on the layout
    host::Nanoseconds pressed;
  };

  host::HostAction KeyDown(const SDL_KeyboardEvent& event, host::Nanoseconds now);
  void Text(const char* utf8);
  // No text came for the pending key: it types nothing.
  void SettlePending() { pending_.reset(); }

  host::HostKeys& keys_;
  std::optional<Pending> pending_;
  bool dropText_ = false;  // the text that comes with the key just handled gives nothing
};

}  // namespace platform::live
