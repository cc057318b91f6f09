// Feeds arbitrary bytes to the clients' decoder of online messages. A message it accepts
// must be one the encoder writes byte for byte the same (so every field was within its
// bounds and nothing was left unread); anything else must be refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <variant>

#include "online/Protocol.h"

namespace {

online::Bytes Encode(const online::ServerMessage& message) {
  struct Encoder {
    online::Bytes operator()(const online::Welcome& m) const { return online::EncodeWelcome(m); }
    online::Bytes operator()(const online::PeerChange& m) const { return online::EncodePeer(m); }
    online::Bytes operator()(const online::Ended& m) const { return online::EncodeEnded(m); }
    online::Bytes operator()(const online::CaughtUp&) const { return online::EncodeCaughtUp(); }
    online::Bytes operator()(const online::Start& m) const { return online::EncodeStart(m); }
    online::Bytes operator()(const online::Inputs& m) const { return online::EncodeInputs(m); }
    online::Bytes operator()(const online::Ping& m) const { return online::EncodePing(m); }
  };
  return std::visit(Encoder{}, message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const online::DecodeResult result = online::DecodeServerMessage(bytes);
  if (!result.message) {
    if (result.error == nullptr) {
      std::fprintf(stderr, "refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  const online::Bytes again = Encode(*result.message);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) {
    std::fprintf(stderr, "accepted a message that does not encode back to itself\n");
    std::abort();
  }
  return 0;
}
