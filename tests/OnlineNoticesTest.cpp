// What a player or a watcher is told of the room: the right words for who they are, the
// same on both hosts (the page shows PageView's texts: online/web/js/online.js holds none of
// its own, nor the choice among them).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "online/Notices.h"
#include "online/QueueNotices.h"

namespace {

using online::EndReason;
using online::Role;
using online::Status;
using Phase = online::Status::Phase;

// Read from the source tree, so the checks run on the script as it stands there. A file that does
// not open gives an empty string, in which no text is ever found: the callers assert that it is
// not empty first, or their "not on the page" checks would pass on nothing.
std::string PageScript(const char* name = "online.js") {
  std::ifstream in(std::string(PALETKI_SOURCE_DIR) + "/online/web/js/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Status With(Phase phase, std::optional<Role> role) {
  Status status;
  status.phase = phase;
  status.role = role;
  return status;
}

// The side is the bare number of the message, 0 for the right and 1 for the left, or NoSide where
// the end is laid to neither player.
Status Ended(EndReason reason, std::uint8_t side, std::optional<Role> role) {
  Status status = With(Phase::Ended, role);
  status.ended = online::Ended{reason, side};
  return status;
}

// For each of the four roles (none, right, left, watcher) 20 statuses of an open room, 33 ends and
// one failed relay: 54 each, 216 in all. A new phase, flag or reason has to be added to these
// loops by hand, or the test that walks them does not see it.
std::vector<Status> EveryKindOfStatus() {
  std::vector<Status> statuses;
  for (const std::optional<Role> role : {std::optional<Role>(), std::optional(Role::Right),
                                         std::optional(Role::Left), std::optional(Role::Watcher)}) {
    for (Phase phase : {Phase::Connecting, Phase::WaitingForGuest, Phase::Starting, Phase::Playing}) {
      Status status = With(phase, role);
      statuses.push_back(status);
      // Set after the plain status is stored, so the list holds statuses both without a delay and
      // with one.
      status.delay = 40;
      // One flag at a time, each on a fresh copy; no two are ever set together here.
      for (bool Status::*flag : {&Status::connectionLost, &Status::peerLost, &Status::waitingForPeer,
                                 &Status::catchingUp}) {
        Status flagged = status;
        flagged.*flag = true;
        statuses.push_back(flagged);
      }
    }
    for (int reason = 1; reason <= 11; ++reason) {
      for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}, online::NoSide})
        statuses.push_back(Ended(static_cast<EndReason>(reason), side, role));
    }
    // The reason given beside relayFailed is an ordinary one, so only the flag sets this status
    // apart from the ends above.
    Status failed = Ended(EndReason::Left, online::NoSide, role);
    failed.relayFailed = true;
    statuses.push_back(failed);
  }
  return statuses;
}

// Every status must have some notice: an empty one would be found at position 0 of the page and
// fail. The notice is also sought in the view just as it is, so it may hold no character that JSON
// escapes, such as a quote.
TEST(OnlineNotices, ThePageHoldsNoneOfTheTexts) {
  const std::string page = PageScript();
  ASSERT_FALSE(page.empty());
  for (const Status& status : EveryKindOfStatus()) {
    const std::string notice = online::Notice(status);
    EXPECT_EQ(page.find(notice), std::string::npos) << notice;
    // The page is given them, in one object.
    EXPECT_NE(online::PageView(status).find("\"notice\":\"" + notice + "\""), std::string::npos) << notice;
    const std::string alone = online::OffersOf(status).playAlone;
    // An empty offer is passed over, since an empty string is found in any text.
    if (!alone.empty()) {
      EXPECT_EQ(page.find(alone), std::string::npos) << alone;
    }
  }
  // Pieces of the wording, and the times and names the page must take from the view instead:
  // 15000, 250 and 2000 reach it as seatKeptMs, firstRetryMs and longestRetryMs. These are plain
  // substring searches, so 250 would be found in 1250 as well.
  for (const char* word : {"sekund", "15000", "250", "2000", "'Ended'", "WaitingForGuest", "'right'"})
    EXPECT_EQ(page.find(word), std::string::npos) << word;
}

struct QueueTold {
  const char* what;
  std::string notice;
  std::string expected;
};

// A place in the queue of those who play anyone: the same words on the page (its control
// shows what the game gives it) and on the desktop's stderr.
TEST(OnlineNotices, AQueuesPlaceSaysItsWaitAndWhyItEnded) {
  // Minutes stand unpadded and seconds take two digits, so 61 gives 1:01; a negative wait is shown
  // as 0:00. A reason the queue does not know (200) reads the same as 9, while no reason at all
  // means the connection closed.
  const std::vector<QueueTold> table{
      {"just taken", online::QueueWaitNotice(0), "Czekam na przeciwnika… 0:00"},
      {"a few seconds", online::QueueWaitNotice(9), "Czekam na przeciwnika… 0:09"},
      {"past a minute", online::QueueWaitNotice(61), "Czekam na przeciwnika… 1:01"},
      {"the whole ten minutes", online::QueueWaitNotice(600), "Czekam na przeciwnika… 10:00"},
      {"a clock that went back", online::QueueWaitNotice(-3), "Czekam na przeciwnika… 0:00"},
      {"nobody came", online::QueueEndNotice(12), "Nikt nie przyszedł w 10 minut"},
      {"the relay full", online::QueueEndNotice(8), "Serwer jest pełny"},
      {"the relay closing", online::QueueEndNotice(9), "Serwer przerwał czekanie"},
      {"a reason of no queue", online::QueueEndNotice(200), "Serwer przerwał czekanie"},
      {"the connection closed", online::QueueEndNotice(std::nullopt), "Brak połączenia z serwerem"},
  };
  const std::string page = PageScript("online-anyone.js");
  ASSERT_FALSE(page.empty());
  for (const QueueTold& told : table) {
    EXPECT_EQ(told.notice, told.expected) << told.what;
    // Only the first 12 bytes are sought, "Czekam na pr" for the waits: the whole text ends in a
    // clock time, and a page that put the words and the time together itself would not hold it in
    // one piece.
    EXPECT_EQ(page.find(told.expected.substr(0, 12)), std::string::npos) << "the page's own " << told.expected;
  }
}

struct Told {
  Status status;
  std::string notice;
};

// The same end reads differently by role: side 1 having left is "you left" to the left player, the
// other player's leaving to the right one, and Gracz 1 to a watcher. Side and player numbers run
// opposite ways: side 0 is Gracz 2.
TEST(OnlineNotices, EachIsToldAsWhoTheyAre) {
  // With neither a role nor a side, staying away is told as one's own connection having been lost.
  Status gaveUp = Ended(EndReason::StayedAway, online::NoSide, std::nullopt);
  Status watcherLost = With(Phase::Playing, Role::Watcher);
  watcherLost.peerLost = true;
  watcherLost.lostSide = online::Side::Left;
  // lostSide stays unset, so the notice says just "Gracz", without a number.
  Status watcherLostUnknown = With(Phase::Playing, Role::Watcher);
  watcherLostUnknown.peerLost = true;
  Status watcherWaits = With(Phase::Playing, Role::Watcher);
  watcherWaits.waitingForPeer = true;
  Status playerLost = With(Phase::Playing, Role::Left);
  playerLost.peerLost = true;
  // relayFailed goes before the reason: the end says Left, yet the notice speaks of the server's
  // bad data.
  Status relay = Ended(EndReason::Left, online::NoSide, Role::Left);
  relay.relayFailed = true;
  const std::vector<Told> cases = {
      {Ended(EndReason::Left, 1, Role::Left), "Wyszedłeś z gry."},
      {Ended(EndReason::Left, 0, Role::Left), "Drugi gracz wyszedł z gry."},
      {Ended(EndReason::StayedAway, 0, Role::Right), "Połączenie z serwerem gry było zerwane zbyt długo."},
      {Ended(EndReason::StayedAway, 1, Role::Right), "Drugi gracz nie wrócił w ciągu 15 sekund."},
      {Ended(EndReason::GameOver, online::NoSide, Role::Right), "Gra zakończona."},
      {gaveUp, "Połączenie z serwerem gry było zerwane zbyt długo."},
      {relay, "Połączenie z serwerem gry zawiodło: serwer przysłał błędne dane."},
      {playerLost, "Drugi gracz stracił połączenie. Czekam na niego (do 15 sekund)…"},
      // A watcher: the players by the game's names (Gracz 1 on the left, Gracz 2 on the right).
      {Ended(EndReason::Left, 1, Role::Watcher), "Gracz 1 wyszedł z gry."},
      {Ended(EndReason::Left, 0, Role::Watcher), "Gracz 2 wyszedł z gry."},
      {Ended(EndReason::Left, online::NoSide, Role::Watcher), "Oglądanie zakończone."},
      {Ended(EndReason::StayedAway, 1, Role::Watcher), "Gracz 1 nie wrócił w ciągu 15 sekund."},
      {Ended(EndReason::BadData, 0, Role::Watcher), "Gracz 2 wysłał błędne dane i pokój został zamknięty."},
      {Ended(EndReason::GameOver, online::NoSide, Role::Watcher), "Gra zakończona. Oglądanie zakończone."},
      {watcherLost, "Gracz 1 stracił połączenie. Czekam na niego (do 15 sekund)…"},
      {watcherLostUnknown, "Gracz stracił połączenie. Czekam na niego (do 15 sekund)…"},
      {watcherWaits, "Czekam na klawisze graczy…"},
      {With(Phase::Playing, Role::Watcher), "Oglądasz grę."},
  };
  for (const Told& told : cases)
    EXPECT_EQ(online::Notice(told.status), told.notice);
}

TEST(OnlineNotices, WhatIsOffered) {
  // The link is offered to the right side only: the left one, in the same phase, gets none.
  const online::Offers waiting = online::OffersOf(With(Phase::WaitingForGuest, Role::Right));
  EXPECT_TRUE(waiting.link && waiting.leave && waiting.keysHelp && waiting.playAlone.empty() && !waiting.newRoom);
  EXPECT_FALSE(online::OffersOf(With(Phase::WaitingForGuest, Role::Left)).link);
  EXPECT_EQ(online::OffersOf(Ended(EndReason::Left, 1, Role::Right)).playAlone, "Zagraj sam");
  // A watcher never played: a game of its own, and no keys to learn before.
  EXPECT_EQ(online::OffersOf(Ended(EndReason::Left, 1, Role::Watcher)).playAlone, "Zagraj we własną grę");
  EXPECT_FALSE(online::OffersOf(With(Phase::Playing, Role::Watcher)).keysHelp);
  EXPECT_FALSE(online::OffersOf(Ended(EndReason::GameOver, online::NoSide, Role::Right)).leave);
}

// One status is changed a field at a time: no delay gives an empty text even in play, and an ended
// room gives one though its delay is still 60.
TEST(OnlineNotices, TheDelayWhileTheRoomIsOpen) {
  Status status = With(Phase::Playing, Role::Right);
  EXPECT_EQ(online::DelayNotice(status), "");
  status.delay = 60;
  EXPECT_EQ(online::DelayNotice(status), "Opóźnienie klawiszy: 60 ms");
  status.phase = Phase::Ended;
  EXPECT_EQ(online::DelayNotice(status), "");
}

TEST(OnlineNotices, ThePagesViewIsOneObjectWithTheReason) {
  Status status = Ended(EndReason::BadData, 0, Role::Left);
  status.reason = "keys \"in\" the past\n";
  // The bytes not given are zero, and the view writes each as two hex digits, so the text begins
  // ab01 and goes on in zeros.
  status.token = {0xab, 1};
  const std::string view = online::PageView(status);
  EXPECT_EQ(view.front(), '{');
  EXPECT_EQ(view.back(), '}');
  // Each field is sought by itself, so their order in the object is free. The reason goes out as
  // its number, 4 for BadData.
  for (const char* field :
       {"\"phase\":\"Ended\"", "\"role\":\"left\"", "\"token\":\"ab010000000000000000000000000000\"",
        "\"ended\":4", "\"reason\":\"keys \\\"in\\\" the past\\u000a\"", "\"seatKeptMs\":15000",
        "\"firstRetryMs\":250", "\"longestRetryMs\":2000", "\"playAlone\":\"Zagraj sam\"", "\"link\":false"})
    EXPECT_NE(view.find(field), std::string::npos) << field << " in " << view;
}

}  // namespace
