// A machine's session against what the network may bring: each bad or hostile message ends
// the room here, names the side at fault and tells the relay, and never reaches the game;
// the creator measures the round trip before it starts the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "online/Notices.h"
#include "SimulatedMachineConsole.h"
#include "online/OnlinePlay.h"
#include "online/Session.h"
#include "platform/Surface.h"
#include "programs/InProcessRun.h"

namespace {

using online::Bytes;
using online::Side;
constexpr platform::host::Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

class Recorded : public online::Surroundings {
 public:
  platform::host::Nanoseconds Now() override { return now; }
  std::uint32_t TimeOfDay() override { return 45'296'789; }  // 12:34:56.789
  void TakeIn() override {}
  void Send(const Bytes& message) override { sent.push_back(message); }
  void StatusChanged() override {}
  void LastWords() override {}
  [[noreturn]] void RoomEnded() override { throw -1; }

  platform::host::Nanoseconds now = 0;
  std::vector<Bytes> sent;
};

const online::RoomCode Code = *online::RoomCode::Parse("abcdefghijk23456");

// A guest's session, joined and started.
struct Guest {
  Recorded around;
  online::Session session{around, online::Entry{Code, false, {}, false}};
  Guest() {
    session.Connected();
    session.Receive(online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}));
    session.Receive(online::EncodeCaughtUp());
    session.Receive(online::EncodeStart({1000, 50}));
    EXPECT_FALSE(session.GetStatus().ended) << session.GetStatus().reason;
  }
};

// What a relay (or the other side through it) sends, after a guest's start, and what the
// room's end must say: whose fault, and the rule that fired.
// The other side's 65 keys at one moment: one more than a person can type.
Bytes BeyondTheKeyBudget() {
  online::Inputs inputs{Side::Right, 100, {}, {}};
  for (std::uint32_t i = 0; i < 5; ++i)
    inputs.inputs.push_back({60 + i, i == 4, std::vector<platform::Keystroke>(i < 4 ? 16 : 0, {13})});
  return online::EncodeInputs(inputs);
}

struct Hostile {
  const char* what;
  std::vector<Bytes> messages;
  bool relayFailed;           // the relay is to blame, not the other player
  std::uint8_t side;          // the side named (the other player's, when it is to blame)
  std::string_view reason;    // the rule that fired, in the status
};

const online::Welcome GuestWelcome{Code, online::Role::Left, {7}, true, true, 0, 0};

TEST(OnlineSession, WhatIsWrongEndsTheRoomHereNamingWhoIsToBlame) {
  const std::vector<Hostile> cases = {
      // The other side's own data, found wrong by the lockstep: the other player's.
      {"keys in the past",
       {online::EncodeInputs({Side::Right, 100, {}, {}}), online::EncodeInputs({Side::Right, 200, {{50, false, {{13}}}}, {}})},
       false, 0, "keys in the past"},
      {"a completion going back",
       {online::EncodeInputs({Side::Right, 100, {}, {}}), online::EncodeInputs({Side::Right, 90, {}, {}})},
       false, 0, "a completion going back"},
      {"keys beyond what a person can type", {BeyondTheKeyBudget()}, false, 0, "keys beyond what a person can type"},
      // Anything the relay checks or makes: the relay's.
      {"a malformed message of the other player's kind", {Bytes{2, 4, 9, 9}}, true, online::NoSide,
       "a malformed message from the relay: no such side"},
      {"the relay's own message cut", {Bytes{2, 17, 0}}, true, online::NoSide,
       "a malformed message from the relay: message too short"},
      {"a second welcome", {online::EncodeWelcome(GuestWelcome)}, true, online::NoSide,
       "a second welcome on one connection"},
      {"a ping of this side", {online::EncodePing({Side::Left, 1, false})}, true, online::NoSide,
       "this side's own ping from the relay"},
      {"this side's keys", {online::EncodeInputs({Side::Left, 100, {}, {}})}, true, online::NoSide,
       "this side's own keys from the relay"},
      {"news of this side's connection", {online::EncodePeer({Side::Left, online::PeerState::Lost})}, true,
       online::NoSide, "news of this side's own connection"},
      {"another start", {online::EncodeStart({2000, 50})}, true, online::NoSide,
       "a start of a room that has started"},
      {"the same start again, live", {online::EncodeStart({1000, 50})}, true, online::NoSide,
       "a start of a room that has started"},
      {"caught up without a timeline", {online::EncodeCaughtUp()}, true, online::NoSide,
       "caught up without a timeline"},
      {"keys later than a room lasts",
       {online::EncodeInputs({Side::Right, online::LatestGameTime + 1, {}, {}})}, true, online::NoSide,
       "a completion later than a room can last"},
      {"a hash later than a room lasts", {online::EncodeInputs({Side::Right, 60, {}, {{online::LatestGameTime + 1, 1, 1}}})},
       true, online::NoSide, "a picture hash later than a room can last"},
  };
  for (const Hostile& hostile : cases) {
    Guest guest;
    for (const Bytes& message : hostile.messages)
      guest.session.Receive(message);
    const online::Status& status = guest.session.GetStatus();
    ASSERT_TRUE(status.ended) << hostile.what;
    EXPECT_EQ(status.relayFailed, hostile.relayFailed) << hostile.what;
    EXPECT_EQ(status.ended->side, hostile.side) << hostile.what;
    EXPECT_EQ(status.ended->reason, hostile.relayFailed ? online::EndReason::Left : online::EndReason::BadData)
        << hostile.what;
    EXPECT_EQ(status.reason, hostile.reason) << hostile.what;
    EXPECT_TRUE(guest.session.Stopped()) << hostile.what;
    const std::string notice = online::Notice(status);
    if (hostile.relayFailed) {
      EXPECT_NE(notice.find("serwer"), std::string::npos) << hostile.what << ": " << notice;
      EXPECT_EQ(notice.find("gracz"), std::string::npos) << hostile.what << ": " << notice;
    } else {
      EXPECT_EQ(notice, "Drugi gracz wysłał błędne dane i pokój został zamknięty.") << hostile.what;
    }
    ASSERT_FALSE(guest.around.sent.empty());
    EXPECT_EQ(guest.around.sent.back(),
              online::EncodeLeave(hostile.relayFailed ? online::LeaveReason::Left : online::LeaveReason::BadData))
        << hostile.what;
    // Nothing more is read.
    const std::size_t sent = guest.around.sent.size();
    guest.session.Receive(online::EncodePing({Side::Right, 5, false}));
    EXPECT_EQ(guest.around.sent.size(), sent) << hostile.what;
  }
  EXPECT_EQ(online::Notice([] {
              Guest guest;
              guest.session.Receive(online::EncodeCaughtUp());
              return guest.session.GetStatus();
            }()),
            "Połączenie z serwerem gry zawiodło: serwer przysłał błędne dane.");
}

// A Welcome is the relay's word on the room and the seat: only one for the room asked for,
// once a connection, in the role held; a Start only for a room that has not started.
struct Arrival {
  const char* what;
  online::Entry entry;
  std::vector<Bytes> before;  // what came on an earlier connection, then lost
  std::vector<Bytes> messages;
  const char* reason;  // nullptr: nothing wrong
};

TEST(OnlineSession, OnlyTheWelcomeAndStartThatFitTheRoomAreTaken) {
  const online::RoomCode Other = *online::RoomCode::Parse("bbbbbbbbbbbbbbbb");
  const online::Entry guest{Code, false, {}, false};
  const online::Entry creator{Code, true, {}, false};
  const online::Entry watcher{Code, false, {}, true};
  const Bytes start = online::EncodeStart({1000, 50});
  const std::vector<Arrival> cases = {
      {"a guest's welcome", guest, {}, {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0})},
       nullptr},
      {"another room", guest, {}, {online::EncodeWelcome({Other, online::Role::Left, {7}, true, false, 0, 0})},
       "a welcome to another room"},
      {"the creator's side to a guest", guest, {},
       {online::EncodeWelcome({Code, online::Role::Right, {7}, true, false, 0, 0})}, "the creator's side to a guest"},
      {"the left side to the creator", creator, {},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, false, false, 0, 0})},
       "the creator not given the right side"},
      {"a seat to a watcher", watcher, {}, {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0})},
       "a seat to a watcher"},
      {"a seat without a token", guest, {}, {online::EncodeWelcome({Code, online::Role::Left, {}, true, false, 0, 0})},
       "a seat without a token"},
      {"a message before the welcome", guest, {}, {online::EncodePeer({Side::Right, online::PeerState::Joined})},
       "a message before the welcome"},
      {"keys before the start", guest, {},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}),
        online::EncodeInputs({Side::Right, 10, {}, {}})},
       "keys before the start"},
      {"a start in the timeline of a room not started", guest, {},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), start},
       "a start in the timeline of a room that had not started"},
      {"a started room's timeline without its start", watcher, {},
       {online::EncodeWelcome({Code, online::Role::Watcher, {}, true, true, 0, 0}), online::EncodeCaughtUp()},
       "a started room's timeline without its start"},
      {"a start the creator did not send", creator, {},
       {online::EncodeWelcome({Code, online::Role::Right, {9}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       "a start the creator did not send"},
      // Coming back: the same seat, the same start again in the timeline.
      {"back to the seat", guest,
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, true, 0, 0}), start, online::EncodeCaughtUp()},
       nullptr},
      {"back as a watcher", guest,
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       {online::EncodeWelcome({Code, online::Role::Watcher, {}, true, true, 0, 0})},
       "a welcome in another role than the one held"},
      {"back with another token", guest,
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       {online::EncodeWelcome({Code, online::Role::Left, {8}, true, true, 0, 0})}, "a seat's token changed"},
      {"back to a room said not to have started", guest,
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0})},
       "a started room said not to have started"},
      {"another start in the timeline again", guest,
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}), online::EncodeCaughtUp(), start},
       {online::EncodeWelcome({Code, online::Role::Left, {7}, true, true, 0, 0}), online::EncodeStart({1000, 60})},
       "another start"},
  };
  for (const Arrival& arrival : cases) {
    Recorded around;
    online::Session session(around, arrival.entry);
    if (!arrival.before.empty()) {
      session.Connected();
      for (const Bytes& message : arrival.before)
        session.Receive(message);
      ASSERT_FALSE(session.GetStatus().ended) << arrival.what << ": " << session.GetStatus().reason;
      session.Disconnected();
    }
    session.Connected();
    for (const Bytes& message : arrival.messages)
      session.Receive(message);
    const online::Status& status = session.GetStatus();
    if (arrival.reason == nullptr) {
      EXPECT_FALSE(status.ended) << arrival.what << ": " << status.reason;
    } else {
      ASSERT_TRUE(status.ended) << arrival.what;
      EXPECT_TRUE(status.relayFailed) << arrival.what;
      EXPECT_EQ(status.reason, arrival.reason) << arrival.what;
      EXPECT_NE(online::Notice(status).find("serwerem gry"), std::string::npos) << arrival.what;
    }
  }
}

// A room's timeline taken in as the game plays it: no more messages while the keys not yet
// played reach the bound, unless what would let them through is still to come.
TEST(OnlineSession, AReplayedTimelineIsTakenInNoFasterThanItIsPlayed) {
  Recorded around;
  online::Session session(around, online::Entry{Code, false, {}, true});
  session.Connected();
  session.Receive(online::EncodeWelcome({Code, online::Role::Watcher, {}, true, true, 0, 0}));
  session.Receive(online::EncodeStart({1000, 50}));
  // A key every 32 ms of each side: within what a person can type.
  constexpr std::uint32_t Apart = 32;
  const auto batch = [](Side side, std::uint32_t first) {
    online::Inputs inputs{side, 0, {}, {}};
    for (std::uint32_t i = 0; i < online::MaxInputsPerMessage; ++i)
      inputs.inputs.push_back({first + Apart * i + static_cast<std::uint32_t>(side), false, {{'x'}}});
    inputs.completeTo = inputs.inputs.back().time;
    return online::EncodeInputs(inputs);
  };
  std::uint32_t first = 100;
  std::size_t played = 0;
  for (int round = 0; round < 3; ++round) {
    while (session.ReadyForMore(0)) {
      session.Receive(batch(Side::Right, first));
      session.Receive(batch(Side::Left, first));
      ASSERT_FALSE(session.GetStatus().ended) << session.GetStatus().reason;
      first += Apart * online::MaxInputsPerMessage;
    }
    EXPECT_GE(session.InputsWaiting(), online::Session::MaxPendingInputs);
    EXPECT_LE(session.InputsWaiting(), online::Session::MaxPendingInputs + 2 * online::MaxInputsPerMessage);
    // The console's own queue counts too.
    EXPECT_FALSE(session.ReadyForMore(session.InputsWaiting()));
    played += session.Keys().TakeReleased().size();
    EXPECT_TRUE(session.ReadyForMore(0));
  }
  EXPECT_GT(played, 2 * online::Session::MaxPendingInputs);
  ASSERT_FALSE(session.GetStatus().ended) << session.GetStatus().reason;
  // One side's keys far ahead of the other's last word: nothing can be played until more
  // comes, so more is taken in.
  for (int message = 0; message < 100; ++message, first += Apart * online::MaxInputsPerMessage)
    session.Receive(batch(Side::Right, first));
  EXPECT_GT(session.InputsWaiting(), online::Session::MaxPendingInputs);
  session.Keys().TakeReleased();
  EXPECT_TRUE(session.ReadyForMore(0));
}

// A relay that has the largest timeline a room keeps (4 MiB, every key within what a person
// can type: both sides a key every 32 ms, over two hours of game time) for a watcher, and
// hands it over as the desktop's room does: the messages held back while the session has
// enough of them not yet played.
class LargestRoom : public online::Surroundings, public online_test::SimulatedMachine {
 public:
  static constexpr std::size_t MostBytes = 4 << 20;
  static constexpr std::uint32_t KeyEvery = 32;

  LargestRoom() {
    incoming.push_back(online::EncodeWelcome({Code, online::Role::Watcher, {}, true, true, 0, 0}));
    incoming.push_back(online::EncodeStart({1000, 50}));
    std::size_t bytes = incoming.back().size();
    for (std::uint32_t first = 1000;; first += online::MaxInputsPerMessage * KeyEvery) {
      std::vector<Bytes> pair;
      for (const Side side : {Side::Right, Side::Left}) {
        online::Inputs batch{side, 0, {}, {}};
        for (std::uint32_t i = 0; i < online::MaxInputsPerMessage; ++i) {
          batch.inputs.push_back(
              {first + i * KeyEvery + (side == Side::Left ? KeyEvery / 2 : 0), false, {{'x'}}});
        }
        batch.completeTo = batch.inputs.back().time;
        pair.push_back(online::EncodeInputs(batch));
      }
      if (bytes + pair[0].size() + pair[1].size() > MostBytes) break;
      bytes += pair[0].size() + pair[1].size();
      incoming.insert(incoming.end(), pair.begin(), pair.end());
      inputs += 2 * online::MaxInputsPerMessage;
      lastRight = first + (online::MaxInputsPerMessage - 1) * KeyEvery;
    }
    incoming.push_back(online::EncodeCaughtUp());
  }

  platform::host::Nanoseconds Now() override { return now; }
  std::uint32_t TimeOfDay() override { return 0; }
  void TakeIn() override {
    while (!incoming.empty() && session->ReadyForMore(play == nullptr ? 0 : play->InputsAhead())) {
      session->Receive(incoming.front());
      incoming.pop_front();
    }
    const std::size_t ahead = play == nullptr ? 0 : play->InputsAhead();
    mostPending = std::max(mostPending, session->InputsWaiting() + ahead);
  }
  void WaitUntil(platform::host::Nanoseconds until) override {
    // All of it played: the game waits for the players' next word, for ever.
    if (incoming.empty() && play != nullptr && !session->Keys().Releasable() && play->InputsAhead() == 0)
      throw platform::RunStopped{platform::RunStopped::Reason::EndReached, play->Console().GameTime()};
    now = std::max(now, until);
    TakeIn();
  }
  void Send(const Bytes&) override {}
  void StatusChanged() override {}
  void LastWords() override {}
  [[noreturn]] void RoomEnded() override { throw platform::ProgramEnded{-1}; }

  online::Session* session = nullptr;
  online::OnlinePlay* play = nullptr;
  std::deque<Bytes> incoming;
  std::size_t inputs = 0;
  std::uint32_t lastRight = 0;
  std::size_t mostPending = 0;
  platform::host::Nanoseconds now = 0;
};

TEST(OnlineSession, AWatcherReplaysTheLargestTimelineAsItArrives) {
  LargestRoom room;
  ASSERT_GT(room.inputs, 500'000u);
  online::Session session(room, online::Entry{Code, false, {}, false});
  room.session = &session;
  std::size_t followed = 0;
  session.FollowTimeline([&followed](const platform::TimedInput&) { ++followed; });
  session.Connected();
  while (!session.Started())
    room.TakeIn();
  platform::Surface surface;
  online_test::SimulatedMachineConsole console(room, surface.Frame());
  online::OnlinePlay play(session, room, console);
  room.play = &play;
  const programs::RunEnd end = programs::RunInProcess(console, surface);
  ASSERT_FALSE(session.GetStatus().ended) << session.GetStatus().reason;
  EXPECT_EQ(end.cause, programs::RunEnd::Cause::EndReached);
  EXPECT_GE(console.GameTime(), room.lastRight);
  // Every input but the left side's last, which waits for the right side's next word.
  EXPECT_EQ(followed, room.inputs - 1);
  EXPECT_LE(room.mostPending, online::Session::MaxPendingInputs + 2 * online::MaxInputsPerMessage);
  EXPECT_TRUE(room.incoming.empty());
}

TEST(OnlineSession, PicturesThatDifferEndTheRoom) {
  Guest guest;
  guest.session.OwnPicture({Side::Left, 100, 3, 33});
  guest.session.Receive(online::EncodeInputs({Side::Right, 60, {}, {{100, 3, 34}}}));
  ASSERT_TRUE(guest.session.GetStatus().ended);
  EXPECT_EQ(guest.session.GetStatus().ended->reason, online::EndReason::PicturesDiffer);
  EXPECT_EQ(guest.session.GetStatus().reason, "the pictures differ at game time 100");
  EXPECT_EQ(guest.around.sent.back(), online::EncodeLeave(online::LeaveReason::PicturesDiffer));
}

TEST(OnlineSession, BackAfterALostConnectionWhatTheRelayMissedGoesAgain) {
  Guest guest;
  online::Lockstep& keys = guest.session.Keys();
  const platform::Keystroke enter = platform::Keystroke::Character(13);
  keys.AddLocal(10, &enter, false);  // 60, which the relay got
  ASSERT_EQ(keys.TakeOutgoing().size(), 1u);
  keys.AddLocal(100, &enter, false);  // 150, lost with the connection
  ASSERT_EQ(keys.TakeOutgoing().size(), 1u);
  guest.session.Disconnected();
  guest.session.Connected();
  guest.session.Receive(online::EncodeWelcome({Code, online::Role::Left, {7}, true, true, 0, 60}));
  const std::vector<online::Inputs> again = keys.TakeOutgoing();
  ASSERT_EQ(again.size(), 1u);
  ASSERT_EQ(again[0].inputs.size(), 1u);
  EXPECT_EQ(again[0].inputs[0].time, 150u);
  EXPECT_EQ(again[0].completeTo, 150u);
}

TEST(OnlineSession, TheCreatorMeasuresTheRoundTripThenStarts) {
  Recorded around;
  online::Session session(around, online::Entry{Code, true, {}, false});
  session.Connected();
  EXPECT_EQ(around.sent.back(), online::EncodeCreate(Code));
  session.Receive(online::EncodeWelcome({Code, online::Role::Right, {9}, false, false, 0, 0}));
  EXPECT_EQ(session.GetStatus().phase, online::Status::Phase::WaitingForGuest);
  session.Receive(online::EncodePeer({Side::Left, online::PeerState::Joined}));
  // Each answer makes the session send the next ping, so the last message sent is always the one
  // to answer. Its number is read back and returned after 40 ms on the test's clock. The game must
  // not start before the last trip is measured.
  for (int trip = 0; trip < online::Session::RoundTrips; ++trip) {
    ASSERT_FALSE(session.Started());
    const online::DecodeResult ping = online::DecodeServerMessage(around.sent.back());
    ASSERT_TRUE(ping.message);
    around.now += 40 * Ms;
    session.Receive(online::EncodePing({Side::Left, std::get<online::Ping>(*ping.message).id, true}));
  }
  ASSERT_TRUE(session.Started());
  // Equal trips of 40 ms give half a trip and 20 more, 40. The start also carries the time of day
  // that Recorded reports.
  EXPECT_EQ(around.sent.back(), online::EncodeStart({45'296'789, 40}))
      << "D from 40 ms round trips";
  EXPECT_EQ(session.GetStatus().delay, 40);
}

}  // namespace

namespace {

// The guest of a pairing may come before its room is opened: "no such room" before its
// first welcome is a connection to open again; after it, or for a guest by a link, the end.
TEST(OnlineSession, APairedGuestComesAgainToARoomNotYetOpen) {
  const Bytes noSuchRoom = online::EncodeEnded({online::EndReason::NoSuchRoom, online::NoSide});
  for (const bool paired : {true, false}) {
    Recorded around;
    online::Entry entry{Code, false, {}, false};
    entry.paired = paired;
    online::Session session(around, entry);
    session.Connected();
    session.Receive(noSuchRoom);
    session.Disconnected();
    EXPECT_EQ(session.GetStatus().ended.has_value(), !paired) << paired;
    if (!paired) continue;
    session.Connected();
    EXPECT_EQ(around.sent.back(), online::EncodeJoin(Code, {}, online::JoinMode::PlayOrWatch));
    session.Receive(online::EncodeWelcome({Code, online::Role::Left, {7}, true, false, 0, 0}));
    session.Receive(noSuchRoom);
    EXPECT_TRUE(session.GetStatus().ended);
  }
}

}  // namespace
