// The queue's notices for the page's control (js/online-anyone.js), which runs beside the
// game alone: the page shows what these give it.
#include <emscripten.h>

#include <string>

#include "online/QueueNotices.h"

namespace {

std::string shown;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* paletki_queue_wait_notice(int seconds) {
  shown = online::QueueWaitNotice(seconds);
  return shown.c_str();
}

// reason: the relay's Ended reason, or -1 when the connection closed.
EMSCRIPTEN_KEEPALIVE const char* paletki_queue_end_notice(int reason) {
  shown = online::QueueEndNotice(reason < 0 || reason > 255 ? std::nullopt
                                                             : std::optional(static_cast<std::uint8_t>(reason)));
  return shown.c_str();
}
}
