#include "online/QueueNotices.h"

#include "online/Protocol.h"

namespace online {
namespace {

// The queue's own reason of an Ended: the place's 10 minutes ran out.
constexpr std::uint8_t PlaceTimedOut = 12;

}  // namespace

std::string QueueWaitNotice(int seconds) {
  seconds = seconds < 0 ? 0 : seconds;
  const int rest = seconds % 60;
  return "Czekam na przeciwnika… " + std::to_string(seconds / 60) + ":" + static_cast<char>('0' + rest / 10) +
         static_cast<char>('0' + rest % 10);
}

std::string QueueEndNotice(std::optional<std::uint8_t> reason) {
  if (!reason) return "Brak połączenia z serwerem";
  if (*reason == PlaceTimedOut) return "Nikt nie przyszedł w 10 minut";
  if (*reason == static_cast<std::uint8_t>(EndReason::Full)) return "Serwer jest pełny";
  return "Serwer przerwał czekanie";
}

}  // namespace online
