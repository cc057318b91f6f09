/*
 * Turns a room's Status into the Polish texts and the JSON view shown outside the picture. Each
 * result is computed afresh from the Status passed in, with nothing kept between calls. PageView
 * draws the rest together: it takes the offers, the notice and the delay text and writes them
 * through JsonObject. Notice tests its conditions in a fixed order and the first that holds gives
 * the text, so moving a test changes what people read. Endings go through EndText, which words
 * them by who is reading.
 */
#include "online/Notices.h"

#include <string_view>
#include <utility>

namespace online {
namespace {

// The game's names of the sides: "Gracz 1" plays on the left, "Gracz 2" on the right.
std::string PlayerName(std::uint8_t side) {
  // Any value but Left's reads as "Gracz 2", NoSide included, so a caller must rule NoSide out
  // first, as EndText does.
  return side == static_cast<std::uint8_t>(Side::Left) ? "Gracz 1" : "Gracz 2";
}

std::string SeatSeconds() {
  // Whole seconds: the division drops any remainder.
  return std::to_string(SeatKeptMilliseconds / 1000);
}

// Each ending's text: for a player the other side did it to, for the side it concerns,
// and for a watcher (the side named).
std::string EndText(EndReason reason, std::uint8_t side, bool concerned, bool watcher) {
  // Only a watcher needs the side by name, since a player has just one other player. Without a
  // side to name, `who` falls back to "Drugi gracz".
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
  // Reached by a reason that has no case above, so an unlisted value still gets a sentence.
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

// The role is empty until it is known, and the page then gets an empty string.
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

// The page's view, written field by field into one string (each piece appended, none
// built apart and copied in: the page's wasm has no room for that code).
class JsonObject {
 public:
  // A JSON string of our own text (the notices, the checks' reasons): quotes, backslashes
  // and control characters escaped; other bytes (UTF-8) as they are.
  void Text(const char* name, std::string_view text) {
    Name(name);
    out_ += '"';
    for (const char c : text) {
      // Plain char may be signed: the first byte of "ł", 0xC5, would then be -59, pass the test
      // for control characters below and be escaped.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20) {
        out_ += "\\u00";
        Hex(byte);
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  void HexText(const char* name, const Token& token) {
    Name(name);
    out_ += '"';
    for (const std::uint8_t byte : token)
      Hex(byte);
    out_ += '"';
  }
  void Flag(const char* name, bool value) {
    Name(name);
    out_ += value ? "true" : "false";
  }
  void Number(const char* name, std::uint32_t value) {
    Name(name);
    // Ten digits hold the largest 32-bit value, 4294967295.
    char digits[10];
    int count = 0;
    // The lowest digit comes first, so 250 is stored as 0, 5, 2 and written out backwards below.
    // The test stands at the end so that 0 still gives one digit.
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0)
      out_ += digits[--count];
  }
  std::string Close() {
    // The opening brace comes with the first field, so at least one must be written before this.
    // The string is moved out, which ends the object's use.
    out_ += '}';
    return std::move(out_);
  }

 private:
  void Name(const char* name) {
    // An empty string means that this is the first field, which opens the object; later ones start
    // with a comma. The name goes in unescaped, so it must be plain text without quotes or
    // backslashes.
    out_ += out_.empty() ? "{\"" : ",\"";
    out_ += name;
    out_ += "\":";
  }
  void Hex(std::uint8_t byte) {
    // High half first: 0xC5 gives "c5", and 7 gives "07".
    out_ += "0123456789abcdef"[byte >> 4];
    out_ += "0123456789abcdef"[byte & 15];
  }
  std::string out_;
};

}  // namespace

std::string Notice(const Status& status) {
  using Phase = Status::Phase;
  const bool right = status.role == Role::Right;
  const bool watcher = status.role == Role::Watcher;
  // Tested before the ending's reason, so a failed relay wins when both are set.
  if (status.phase == Phase::Ended && status.relayFailed)
    return "Połączenie z serwerem gry zawiodło: serwer przysłał błędne dane.";
  if (status.phase == Phase::Ended && status.ended) {
    // A connection that stayed lost without naming a side is this machine's own: it gave up
    // on the relay (before the relay said which side it plays, if it never did).
    const bool ownConnection = status.ended->reason == EndReason::StayedAway && status.ended->side == NoSide;
    // The side is compared only for a player with a known role: if Left left the room, Left reads
    // "Wyszedłeś z gry." and Right "Drugi gracz wyszedł z gry."
    const bool concerned = ownConnection || (status.role && !watcher &&
                                             status.ended->side == static_cast<std::uint8_t>(*status.role));
    return EndText(status.ended->reason, status.ended->side, concerned, watcher);
  }
  // This machine's own lost connection hides the other player's, which is reported only when this
  // one is up.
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
  // A delay of 0 counts as not known yet.
  if (status.delay == 0 || status.phase == Status::Phase::Ended) return "";
  return "Opóźnienie klawiszy: " + std::to_string(status.delay) + " ms";
}

Offers OffersOf(const Status& status) {
  using Phase = Status::Phase;
  Offers offers;
  const bool ended = status.phase == Phase::Ended;
  // The link can show while still connecting, as soon as the role is Right.
  offers.link = !ended && status.role == Role::Right &&
                (status.phase == Phase::WaitingForGuest || status.phase == Phase::Connecting);
  offers.leave = !ended && status.role.has_value();
  // Someone who only watched has not played: a game of their own, not one "alone".
  if (ended) offers.playAlone = status.role == Role::Watcher ? "Zagraj we własną grę" : "Zagraj sam";
  offers.newRoom = ended;
  // Unlike the other offers this ignores the phase, and an empty role also differs from Watcher,
  // so the help is on before the role is known.
  offers.keysHelp = status.role != Role::Watcher;
  return offers;
}

std::string PageView(const Status& status) {
  const Offers offers = OffersOf(status);
  JsonObject view;
  view.Text("phase", PhaseName(status.phase));
  view.Text("role", RoleName(status.role));
  view.Flag("seated", status.role == Role::Right || status.role == Role::Left);
  view.HexText("token", status.token);
  view.Text("notice", Notice(status));
  view.Text("delay", DelayNotice(status));
  view.Flag("link", offers.link);
  view.Flag("leave", offers.leave);
  view.Text("playAlone", offers.playAlone);
  view.Flag("newRoom", offers.newRoom);
  view.Flag("keysHelp", offers.keysHelp);
  view.Flag("waiting", status.waitingForPeer);
  view.Flag("peerLost", status.peerLost);
  view.Flag("connectionLost", status.connectionLost);
  // 0 goes out while no ending is recorded.
  view.Number("ended", status.ended ? static_cast<std::uint32_t>(status.ended->reason) : 0);
  view.Flag("relayFailed", status.relayFailed);
  view.Text("reason", status.reason);
  view.Number("seatKeptMs", SeatKeptMilliseconds);
  view.Number("firstRetryMs", FirstRetryMilliseconds);
  view.Number("longestRetryMs", LongestRetryMilliseconds);
  return view.Close();
}

}  // namespace online
