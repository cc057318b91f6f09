// A machine's session against what the network may bring: each bad or hostile message ends
// the room here, names the side at fault and tells the relay, and never reaches the game;
// the creator measures the round trip before it starts the game.
#include <gtest/gtest.h>

#include <vector>

#include "online/Session.h"

namespace {

using online::Bytes;
using online::Side;
constexpr platform::host::Nanoseconds Ms = platform::host::NanosecondsPerMillisecond;

class Recorded : public online::Surroundings {
 public:
  platform::host::Nanoseconds Now() override { return now; }
  std::uint32_t TimeOfDay() override { return 45'296'789; }  // 12:34:56.789
  void TakeIn() override {}
  void WaitUntil(platform::host::Nanoseconds) override {}
  void Show(const platform::FrameBuffer&) override {}
  void Send(const Bytes& message) override { sent.push_back(message); }
  void Write(std::string_view) override {}
  [[noreturn]] void Stop(int exitCode) override { throw exitCode; }
  void StatusChanged() override {}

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
  }
};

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
  online::EndReason reason;
  std::uint8_t side;
};

TEST(OnlineSession, WhatIsWrongEndsTheRoomHereAndTellsTheRelay) {
  const Bytes garbage = {2, 4, 9, 9};
  const std::vector<Hostile> cases = {
      {"a cut message of the other player", {garbage}, online::EndReason::BadData, 0},
      {"keys in the past",
       {online::EncodeInputs({Side::Right, 100, {}, {}}),
        online::EncodeInputs({Side::Right, 200, {{50, false, {{13}}}}, {}})},
       online::EndReason::BadData,
       0},
      {"keys beyond what a person can type", {BeyondTheKeyBudget()}, online::EndReason::BadData, 0},
      {"a ping of this side", {online::EncodePing({Side::Left, 1, false})}, online::EndReason::BadData, 0},
      {"another start", {online::EncodeStart({2000, 50})}, online::EndReason::BadData, 0},
      {"the relay's message cut", {Bytes{2, 17, 0}}, online::EndReason::BadData, online::NoSide},
      {"another version", {Bytes{1, 16}}, online::EndReason::OldVersion, online::NoSide},
  };
  for (const Hostile& hostile : cases) {
    Guest guest;
    for (const Bytes& message : hostile.messages)
      guest.session.Receive(message);
    const online::Status& status = guest.session.GetStatus();
    ASSERT_TRUE(status.ended) << hostile.what;
    EXPECT_EQ(status.ended->reason, hostile.reason) << hostile.what;
    EXPECT_EQ(status.ended->side, hostile.side) << hostile.what;
    EXPECT_TRUE(guest.session.Stopped()) << hostile.what;
    if (hostile.reason != online::EndReason::OldVersion) {
      ASSERT_FALSE(guest.around.sent.empty());
      EXPECT_EQ(guest.around.sent.back()[1], static_cast<std::uint8_t>(online::MessageType::Leave))
          << hostile.what;
    }
    // Nothing more is read.
    const std::size_t sent = guest.around.sent.size();
    guest.session.Receive(online::EncodePing({Side::Right, 5, false}));
    EXPECT_EQ(guest.around.sent.size(), sent) << hostile.what;
  }
}

TEST(OnlineSession, PicturesThatDifferEndTheRoom) {
  Guest guest;
  guest.session.OwnPicture({Side::Left, 100, 3, 33});
  guest.session.Receive(online::EncodeInputs({Side::Right, 60, {}, {{100, 3, 34}}}));
  ASSERT_TRUE(guest.session.GetStatus().ended);
  EXPECT_EQ(guest.session.GetStatus().ended->reason, online::EndReason::PicturesDiffer);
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
  for (int trip = 0; trip < online::Session::RoundTrips; ++trip) {
    ASSERT_FALSE(session.Started());
    const online::DecodeResult ping = online::DecodeServerMessage(around.sent.back());
    ASSERT_TRUE(ping.message);
    around.now += 40 * Ms;
    session.Receive(online::EncodePing({Side::Left, std::get<online::Ping>(*ping.message).id, true}));
  }
  ASSERT_TRUE(session.Started());
  EXPECT_EQ(around.sent.back(), online::EncodeStart({45'296'789, 40}))
      << "D from 40 ms round trips";
  EXPECT_EQ(session.GetStatus().delay, 40);
}

}  // namespace
