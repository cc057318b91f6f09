/*
 * Turns the session's status and the desktop's own view of the room into the text and placement of
 * the window's notice. NeverReached picks out the case of a relay that was not reached, MainNotice
 * words it or falls back on the shared Notice, and WindowNotice adds the link, delay and closing
 * lines around that. The functions keep no state, so the result depends on the arguments alone.
 */
#include "online/live/WindowNotice.h"

#include "online/Notices.h"

namespace online::live {
namespace {

// Colours of the palette.
constexpr std::uint8_t Grey = 7;
constexpr std::uint8_t Yellow = 14;
constexpr std::uint8_t White = 15;

// Once the room has ended, a failed attempt alone does not count: the reason must be StayedAway
// with no side named. Before that, one failed attempt is enough.
bool NeverReached(const Status& status, const RoomView& room) {
  if (room.relayReached) return false;
  // A connection that stayed lost without naming a side is this machine's own.
  if (status.ended) return status.ended->reason == EndReason::StayedAway && status.ended->side == NoSide;
  return room.attemptFailed;
}

}  // namespace

std::string MainNotice(const Status& status, const RoomView& room) {
  if (NeverReached(status, room))
    return status.ended ? "Nie udało się połączyć z serwerem gry." : "Nie mogę połączyć się z serwerem gry. Próbuję dalej…";
  return Notice(status);
}

bool LinkShown(const Status& status, const RoomView& room) {
  return status.role == Role::Right && !room.link.empty() &&
         (status.phase == Status::Phase::WaitingForGuest || status.phase == Status::Phase::Connecting);
}

platform::host::Notice WindowNotice(const Status& status, const RoomView& room) {
  using platform::host::NoticeArea;
  platform::host::Notice notice;
  const std::string delay = DelayNotice(status);
  if (!room.started) {
    notice.area = NoticeArea::Cover;
    notice.lines.push_back({MainNotice(status, room), White});
    if (LinkShown(status, room)) {
      notice.lines.push_back({room.link, Yellow});
      if (room.linkCopied) notice.lines.push_back({"Link skopiowany do schowka.", Grey});
    }
    if (NeverReached(status, room) && !room.relay.empty()) notice.lines.push_back({room.relay, Grey});
  } else {
    // Each of these states allows the notice onto the picture's border; otherwise it keeps to the
    // bands.
    const bool standing = status.waitingForPeer || status.peerLost || status.connectionLost ||
                          status.catchingUp || status.ended.has_value();
    notice.area = standing ? NoticeArea::BandsOrBorder : NoticeArea::Bands;
    if (!delay.empty()) notice.lines.push_back({delay, Grey});
    notice.lines.push_back({MainNotice(status, room), White});
  }
  // Applies to both layouts, and comes last so that it stands below the other lines.
  if (room.stopped) notice.lines.push_back({"Dowolny klawisz kończy grę.", Grey});
  return notice;
}

}  // namespace online::live
