// What the desktop game tells a player of the room is what the page tells them: every
// notice, in the page's words (online/web/js/online.js holds each text), and the page's
// choice among them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "online/Notices.h"

namespace {

using online::EndReason;
using online::Role;
using online::Status;
using Phase = online::Status::Phase;

// Reads the script from the source tree when the test runs, so a changed text on the page is
// noticed without a rebuild. A file that cannot be opened gives an empty string, which the caller
// has to check.
std::string PageScript() {
  std::ifstream in(std::string(PALETKI_SOURCE_DIR) + "/online/web/js/online.js");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leaves every other field at its default, so a test can set one flag and know that the notice
// comes from it.
Status With(Phase phase, std::optional<Role> role) {
  Status status;
  status.phase = phase;
  status.role = role;
  return status;
}

// The side is the one the ending concerns, as the number used in messages (0 right, 1 left, or
// NoSide), and the role is that of the player being told.
Status Ended(EndReason reason, std::uint8_t side, Role role) {
  Status status = With(Phase::Ended, role);
  status.ended = online::Ended{reason, side};
  return status;
}

TEST(OnlineNotices, EveryNoticeIsThePages) {
  const std::string page = PageScript();
  ASSERT_FALSE(page.empty());
  std::vector<Status> statuses = {
      With(Phase::Connecting, std::nullopt), With(Phase::WaitingForGuest, Role::Right),
      With(Phase::Starting, Role::Right),    With(Phase::Starting, Role::Left),
      With(Phase::Playing, Role::Right),     With(Phase::Playing, Role::Left),
      With(Phase::Playing, Role::Watcher),
  };
  Status lost = With(Phase::Playing, Role::Right);
  lost.connectionLost = true;
  Status peerLost = With(Phase::Playing, Role::Left);
  peerLost.peerLost = true;
  Status waiting = With(Phase::Playing, Role::Left);
  waiting.waitingForPeer = true;
  Status catching = With(Phase::Playing, Role::Watcher);
  catching.catchingUp = true;
  statuses.insert(statuses.end(), {lost, peerLost, waiting, catching});
  // Takes reasons by number, each with both sides and with none, 33 endings in all. A reason added
  // with a higher number is not covered until this bound is raised.
  for (int reason = 1; reason <= 11; ++reason) {
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}, online::NoSide})
      statuses.push_back(Ended(static_cast<EndReason>(reason), side, Role::Right));
  }
  for (const Status& status : statuses) {
    const std::string notice = online::Notice(status);
    // The quotes are part of the search, so a notice that is only a piece of a longer text on the
    // page does not pass.
    EXPECT_NE(page.find("'" + notice + "'"), std::string::npos) << notice;
  }
}

// The same reason reads differently depending on whether its side is the player's own: side 1 is
// the left, so a left player with side 1 left the game, and with side 0 the opponent did.
TEST(OnlineNotices, AnEndingConcerningThisSideIsToldAsSuch) {
  EXPECT_EQ(online::Notice(Ended(EndReason::Left, 1, Role::Left)), "Wyszedłeś z gry.");
  EXPECT_EQ(online::Notice(Ended(EndReason::Left, 0, Role::Left)), "Drugi gracz wyszedł z gry.");
  EXPECT_EQ(online::Notice(Ended(EndReason::StayedAway, 0, Role::Right)),
            "Połączenie z serwerem gry było zerwane zbyt długo.");
  EXPECT_EQ(online::Notice(Ended(EndReason::GameOver, online::NoSide, Role::Right)), "Gra zakończona.");
  // This machine gave up on the relay, maybe before it was told its side.
  Status gaveUp = Ended(EndReason::StayedAway, online::NoSide, Role::Right);
  gaveUp.role.reset();
  EXPECT_EQ(online::Notice(gaveUp), "Połączenie z serwerem gry było zerwane zbyt długo.");
}

// Nothing is shown before a delay is set, nor after the room has ended, although the status still
// holds 60 then.
TEST(OnlineNotices, TheDelayWhileTheRoomIsOpen) {
  Status status = With(Phase::Playing, Role::Right);
  EXPECT_EQ(online::DelayNotice(status), "");
  status.delay = 60;
  EXPECT_EQ(online::DelayNotice(status), "Opóźnienie klawiszy: 60 ms");
  EXPECT_NE(PageScript().find("'Opóźnienie klawiszy: ' + delay + ' ms'"), std::string::npos);
  status.phase = Phase::Ended;
  EXPECT_EQ(online::DelayNotice(status), "");
}

}  // namespace
