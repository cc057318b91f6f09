/*
 * Chooses the one Polish sentence that describes a room's status. Notice tests the conditions in a
 * fixed order: a finished room first, then lost connections, the phases before play, the
 * catching-up and waiting states, and last the player's controls or the watcher's line. For a
 * finished room it takes the texts from EndTextOf and picks the wording by whether the ending
 * concerns this side. DelayNotice is separate and gives the key delay.
 */
#include "online/Notices.h"

#include <string_view>

namespace online {
namespace {

// Each ending's text; where there are two, the second is for the side it concerns.
struct EndText {
  std::string_view general;
  std::string_view concerned;  // empty: the general one for everybody
};

// The return after the switch answers for a reason that has no case here.
EndText EndTextOf(EndReason reason) {
  switch (reason) {
    case EndReason::Left:
      return {"Drugi gracz wyszedł z gry.", "Wyszedłeś z gry."};
    case EndReason::StayedAway:
      return {"Drugi gracz nie wrócił w ciągu 15 sekund.",
              "Połączenie z serwerem gry było zerwane zbyt długo."};
    case EndReason::PicturesDiffer:
      return {"Obraz u obu graczy się rozjechał i gra została przerwana (to nie powinno się zdarzyć).", ""};
    case EndReason::BadData:
      return {"Drugi gracz wysłał błędne dane i pokój został zamknięty.",
              "Serwer odrzucił dane tej strony i zamknął pokój."};
    case EndReason::GameOver:
      return {"Gra zakończona.", ""};
    case EndReason::NoSuchRoom:
      return {"Nie ma takiego pokoju: mógł się już zakończyć.", ""};
    case EndReason::OldVersion:
      return {"Serwer gry ma inną wersję: odśwież stronę.", ""};
    case EndReason::Full:
      return {"Serwer gry jest pełny: spróbuj później.", ""};
    case EndReason::Closing:
      return {"Serwer gry został zamknięty.", ""};
    case EndReason::TooLong:
      return {"Pokój istniał zbyt długo i został zamknięty.", ""};
    case EndReason::CodeTaken:
      return {"Pokój o tym kodzie już istnieje: otwórz nowy.", ""};
  }
  return {"Pokój został zamknięty.", ""};
}

}  // namespace

std::string Notice(const Status& status) {
  using Phase = Status::Phase;
  const bool right = status.role == Role::Right;
  // Tested before the connection flags, so a flag still set when the room ends can't hide the
  // reason.
  if (status.phase == Phase::Ended && status.ended) {
    const EndText text = EndTextOf(status.ended->reason);
    // A connection that stayed lost without naming a side is this machine's own: it gave up
    // on the relay (before the relay said which side it plays, if it never did).
    const bool ownConnection = status.ended->reason == EndReason::StayedAway && status.ended->side == NoSide;
    // Compares a role's number with a side's, so both enums must number the two players alike. An
    // empty role matches no side.
    const bool concerned =
        ownConnection || (status.role && status.ended->side == static_cast<std::uint8_t>(*status.role));
    return std::string(concerned && !text.concerned.empty() ? text.concerned : text.general);
  }
  if (status.connectionLost) return "Utracono połączenie z serwerem gry. Łączę ponownie…";
  if (status.peerLost) return "Drugi gracz stracił połączenie. Czekam na niego (do 15 sekund)…";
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
  // Catching up is tested before waiting, so it wins when both flags are set.
  if (status.catchingUp) return "Nadrabiam grę…";
  if (status.waitingForPeer) return "Czekam na drugiego gracza…";
  if (right) return "Grasz prawą paletką (strzałki albo w i s) i wybierasz w menu.";
  // An empty role equals neither side and falls through to the watcher's line.
  if (status.role == Role::Left) return "Grasz lewą paletką (w i s albo strzałki).";
  return "Oglądasz grę.";
}

std::string DelayNotice(const Status& status) {
  if (status.delay == 0 || status.phase == Status::Phase::Ended) return "";
  return "Opóźnienie klawiszy: " + std::to_string(status.delay) + " ms";
}

}  // namespace online
