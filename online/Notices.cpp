#include "online/Notices.h"

#include <string_view>

namespace online {
namespace {

// The game's names of the sides: "Gracz 1" plays on the left, "Gracz 2" on the right.
std::string PlayerName(std::uint8_t side) {
  return side == static_cast<std::uint8_t>(Side::Left) ? "Gracz 1" : "Gracz 2";
}

std::string SeatSeconds() {
  return std::to_string(SeatKeptMilliseconds / 1000);
}

// Each ending's text: for a player the other side did it to, for the side it concerns,
// and for a watcher (the side named).
std::string EndText(EndReason reason, std::uint8_t side, bool concerned, bool watcher) {
  const bool named = watcher && side != NoSide;
  const std::string who = named ? PlayerName(side) : "Drugi gracz";
  switch (reason) {
    case EndReason::Left:
      if (concerned) return "Wyszedłeś z gry.";
      // A watcher's own leaving names no side.
      return named || !watcher ? who + " wyszedł z gry." : "Oglądanie zakończone.";
    case EndReason::StayedAway:
      if (concerned) return "Połączenie z serwerem gry było zerwane zbyt długo.";
      return who + " nie wrócił w ciągu " + SeatSeconds() + " sekund.";
    case EndReason::PicturesDiffer:
      return "Obraz u obu graczy się rozjechał i gra została przerwana (to nie powinno się zdarzyć).";
    case EndReason::BadData:
      if (concerned) return "Serwer odrzucił dane tej strony i zamknął pokój.";
      return who + " wysłał błędne dane i pokój został zamknięty.";
    case EndReason::GameOver:
      return watcher ? "Gra zakończona. Oglądanie zakończone." : "Gra zakończona.";
    case EndReason::NoSuchRoom:
      return "Nie ma takiego pokoju: mógł się już zakończyć.";
    case EndReason::OldVersion:
      return "Serwer gry ma inną wersję: odśwież stronę.";
    case EndReason::Full:
      return "Serwer gry jest pełny: spróbuj później.";
    case EndReason::Closing:
      return "Serwer gry został zamknięty.";
    case EndReason::TooLong:
      return "Pokój istniał zbyt długo i został zamknięty.";
    case EndReason::CodeTaken:
      return "Pokój o tym kodzie już istnieje: otwórz nowy.";
  }
  return "Pokój został zamknięty.";
}

const char* PhaseName(Status::Phase phase) {
  switch (phase) {
    case Status::Phase::Connecting:
      return "Connecting";
    case Status::Phase::WaitingForGuest:
      return "WaitingForGuest";
    case Status::Phase::Starting:
      return "Starting";
    case Status::Phase::Playing:
      return "Playing";
    case Status::Phase::Ended:
      return "Ended";
  }
  return "Ended";
}

const char* RoleName(const std::optional<Role>& role) {
  if (!role) return "";
  switch (*role) {
    case Role::Right:
      return "right";
    case Role::Left:
      return "left";
    case Role::Watcher:
      return "watcher";
  }
  return "";
}

// A JSON string of our own text (the notices, the checks' reasons): quotes, backslashes
// and control characters escaped; other bytes (UTF-8) as they are.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[byte >> 4];
      out += "0123456789abcdef"[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string TokenHex(const Token& token) {
  std::string hex;
  for (const std::uint8_t byte : token) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 15];
  }
  return hex;
}

}  // namespace

std::string Notice(const Status& status) {
  using Phase = Status::Phase;
  const bool right = status.role == Role::Right;
  const bool watcher = status.role == Role::Watcher;
  if (status.phase == Phase::Ended && status.relayFailed)
    return "Połączenie z serwerem gry zawiodło: serwer przysłał błędne dane.";
  if (status.phase == Phase::Ended && status.ended) {
    // A connection that stayed lost without naming a side is this machine's own: it gave up
    // on the relay (before the relay said which side it plays, if it never did).
    const bool ownConnection = status.ended->reason == EndReason::StayedAway && status.ended->side == NoSide;
    const bool concerned = ownConnection || (status.role && !watcher &&
                                             status.ended->side == static_cast<std::uint8_t>(*status.role));
    return EndText(status.ended->reason, status.ended->side, concerned, watcher);
  }
  if (status.connectionLost) return "Utracono połączenie z serwerem gry. Łączę ponownie…";
  if (status.peerLost) {
    if (!watcher) return "Drugi gracz stracił połączenie. Czekam na niego (do " + SeatSeconds() + " sekund)…";
    const std::string who =
        status.lostSide ? PlayerName(static_cast<std::uint8_t>(*status.lostSide)) : std::string("Gracz");
    return who + " stracił połączenie. Czekam na niego (do " + SeatSeconds() + " sekund)…";
  }
  switch (status.phase) {
    case Phase::Connecting:
      return "Łączę z serwerem gry…";
    case Phase::WaitingForGuest:
      return "Pokój otwarty. Wyślij ten link drugiemu graczowi:";
    case Phase::Starting:
      return right ? "Drugi gracz dołączył. Zaczynamy…" : "Dołączono do pokoju. Czekam na start…";
    default:
      break;
  }
  if (status.catchingUp) return "Nadrabiam grę…";
  if (status.waitingForPeer) return watcher ? "Czekam na klawisze graczy…" : "Czekam na drugiego gracza…";
  if (right) return "Grasz prawą paletką (strzałki albo w i s) i wybierasz w menu.";
  if (status.role == Role::Left) return "Grasz lewą paletką (w i s albo strzałki).";
  return "Oglądasz grę.";
}

std::string DelayNotice(const Status& status) {
  if (status.delay == 0 || status.phase == Status::Phase::Ended) return "";
  return "Opóźnienie klawiszy: " + std::to_string(status.delay) + " ms";
}

Offers OffersOf(const Status& status) {
  using Phase = Status::Phase;
  Offers offers;
  const bool ended = status.phase == Phase::Ended;
  offers.link = !ended && status.role == Role::Right &&
                (status.phase == Phase::WaitingForGuest || status.phase == Phase::Connecting);
  offers.leave = !ended && status.role.has_value();
  // Someone who only watched has not played: a game of their own, not one "alone".
  if (ended) offers.playAlone = status.role == Role::Watcher ? "Zagraj we własną grę" : "Zagraj sam";
  offers.newRoom = ended;
  offers.keysHelp = status.role != Role::Watcher;
  return offers;
}

std::string PageView(const Status& status) {
  const Offers offers = OffersOf(status);
  const auto flag = [](bool value) { return value ? "true" : "false"; };
  std::string view = "{";
  view += "\"phase\":" + Quoted(PhaseName(status.phase));
  view += ",\"role\":" + Quoted(RoleName(status.role));
  view += std::string(",\"seated\":") + flag(status.role == Role::Right || status.role == Role::Left);
  view += ",\"token\":" + Quoted(TokenHex(status.token));
  view += ",\"notice\":" + Quoted(Notice(status));
  view += ",\"delay\":" + Quoted(DelayNotice(status));
  view += std::string(",\"link\":") + flag(offers.link);
  view += std::string(",\"leave\":") + flag(offers.leave);
  view += ",\"playAlone\":" + Quoted(offers.playAlone);
  view += std::string(",\"newRoom\":") + flag(offers.newRoom);
  view += std::string(",\"keysHelp\":") + flag(offers.keysHelp);
  view += std::string(",\"waiting\":") + flag(status.waitingForPeer);
  view += std::string(",\"peerLost\":") + flag(status.peerLost);
  view += std::string(",\"connectionLost\":") + flag(status.connectionLost);
  view += ",\"ended\":" + std::to_string(status.ended ? static_cast<int>(status.ended->reason) : 0);
  view += std::string(",\"relayFailed\":") + flag(status.relayFailed);
  view += ",\"reason\":" + Quoted(status.reason);
  view += ",\"seatKeptMs\":" + std::to_string(SeatKeptMilliseconds);
  view += ",\"firstRetryMs\":" + std::to_string(FirstRetryMilliseconds);
  view += ",\"longestRetryMs\":" + std::to_string(LongestRetryMilliseconds);
  return view + "}";
}

}  // namespace online
