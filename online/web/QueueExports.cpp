// The queue's answers read and its notices said for the page's control (js/online-anyone.js),
// which runs beside the game alone: the page does what these give it, by the desktop's
// decoder and in its words.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "online/Protocol.h"
#include "online/QueueNotices.h"

namespace {

std::string shown;
// Where the page writes an answer before paletki_queue_answer; the longest (Paired) fits.
std::array<std::uint8_t, 32> answer;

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

EMSCRIPTEN_KEEPALIVE std::uint8_t* paletki_queue_buffer() {
  return answer.data();
}

// What the relay's `length` bytes in the buffer say: 0 queued, 1 paired to open the room,
// 2 paired to join it, 16 + its reason an end; anything else the queue may not send is an end
// for no reason of the queue's (16).
EMSCRIPTEN_KEEPALIVE int paletki_queue_answer(int length) {
  std::optional<online::QueueAnswer> read;
  if (length >= 0 && static_cast<std::size_t>(length) <= answer.size())
    read = online::DecodeQueueAnswer(std::span(answer.data(), static_cast<std::size_t>(length)));
  if (!read) return 16;
  switch (read->kind) {
    case online::QueueAnswer::Kind::Queued: return 0;
    case online::QueueAnswer::Kind::Paired: return read->creator ? 1 : 2;
    case online::QueueAnswer::Kind::Ended: break;
  }
  return 16 + read->reason;
}
}
