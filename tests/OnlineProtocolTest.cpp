// The clients' reading and writing of online messages: each message as its bytes (the same
// bytes the relay's tests check on its side), and bad messages refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/Protocol.h"

namespace {

using online::Bytes;

// The text has to stay a valid code, since the result of Parse is used without a check.
online::RoomCode Code() {
  return *online::RoomCode::Parse("abcdefghijk23456");
}

// Joins pieces, so that a test can write the fixed bytes of a message as numbers and put the code
// or token between them.
Bytes Concat(std::vector<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The named code gives both iterators one text to run over; begin and end taken from two separate
// calls of Code() would not form a range.
Bytes CodeBytes() {
  const online::RoomCode code = Code();
  return Bytes(code.Text().begin(), code.Text().end());
}

TEST(OnlineProtocol, RoomCodesAreSixteenLettersOfTheAlphabet) {
  EXPECT_TRUE(online::RoomCode::Parse("abcdefghijk23456"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijk2345"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijk234567"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijkl3456")) << "l is not among the letters";
  EXPECT_FALSE(online::RoomCode::Parse("ABCDEFGHIJK23456"));
  // The length is given because the text holds a zero character. Without it the view would end
  // after 15 letters and only repeat the case of the short code.
  EXPECT_FALSE(online::RoomCode::Parse(std::string_view("abcdefghijk2345\0", 16)));
}

// Sixteen letters of five bits use up the 80 bits exactly. In the last case the low five bits of
// 0x41 are 1, the second letter, b; its upper three bits are 2 and the low two of 0x0c are 0,
// which together give 2, c; the rest of 0x0c gives 3, d.
TEST(OnlineProtocol, ANewCodeTakesFiveBitsALetterFromEightyRandomBits) {
  EXPECT_EQ(online::RoomCode::FromRandomBits({}).Text(), "aaaaaaaaaaaaaaaa");
  EXPECT_EQ(
      online::RoomCode::FromRandomBits({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).Text(),
      "9999999999999999");
  // 1, 2, 3 ... in successive 5-bit groups, lowest bits first.
  EXPECT_EQ(
      online::RoomCode::FromRandomBits({0x41, 0x0c, 0x52, 0xcc, 0x41, 0x41, 0x0c, 0x52, 0xcc, 0x41}).Text(),
      "bcdefghibcdefghi");
}

// Each message begins with the version, 1, and its type. Numbers of more than one byte go lowest
// byte first.
TEST(OnlineProtocol, WhatAClientSendsIsWrittenAsTheRelayReadsIt) {
  online::Token token{};
  token[0] = 9;
  token[15] = 7;
  EXPECT_EQ(online::EncodeCreate(Code()), Concat({{1, 1}, CodeBytes()}));
  EXPECT_EQ(online::EncodeJoin(Code(), token, online::JoinMode::Watch),
            Concat({{1, 2}, CodeBytes(), Bytes(token.begin(), token.end()), {1}}));
  // 43'200'000 is 0x02932e00, written as 00 2e 93 02. The 0 before it is the right side, the only
  // one whose start is accepted, and the delay of 70 follows in two bytes.
  EXPECT_EQ(online::EncodeStart({43'200'000, 70}), (Bytes{1, 3, 0, 0x00, 0x2e, 0x93, 0x02, 70, 0}));
  // The bytes are the side, the completion in four, the number of inputs, and for each input its
  // time in four, a flag for Ctrl-Break, the number of keys and two bytes a key: 0 and a
  // character, or 1 and an extended key's number.
  online::Inputs inputs{online::Side::Left, 0x01020304, {}};
  inputs.inputs.push_back(
      {0x0102, true, {platform::Keystroke::Character('w'), platform::Keystroke::Extended(72)}});
  EXPECT_EQ(online::EncodeInputs(inputs), (Bytes{1, 4, 1, 4, 3, 2, 1, 1, 2, 1, 0, 0, 1, 2, 0, 'w', 1, 72}));
  EXPECT_EQ(online::EncodeHash({online::Side::Right, 100, 2, 0x0807060504030201}),
            (Bytes{1, 5, 0, 100, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // A ping and its answer differ only in the type, 6 or 7, and the answer carries the same number
  // back.
  EXPECT_EQ(online::EncodePing({online::Side::Left, 5, false}), (Bytes{1, 6, 1, 5, 0, 0, 0}));
  EXPECT_EQ(online::EncodePing({online::Side::Left, 5, true}), (Bytes{1, 7, 1, 5, 0, 0, 0}));
  EXPECT_EQ(online::EncodeLeave(online::LeaveReason::GameOver), (Bytes{1, 8, 3}));
}

TEST(OnlineProtocol, TheRelaysMessagesAreRead) {
  // Welcome as the relay writes it (online/server/protocol.js; tests/online/protocol.test.js).
  online::Token token{};
  token.fill(0xab);
  // After the code come the role (1 is left), the sixteen bytes of the token, two flags and two
  // four-byte numbers, 10 and 256. The 256 shows the byte order, as 0, 1, 0, 0.
  const Bytes welcome = Concat({{1, 16}, CodeBytes(), {1}, Bytes(16, 0xab), {1, 0, 10, 0, 0, 0, 0, 1, 0, 0}});
  const online::DecodeResult read = online::DecodeServerMessage(welcome);
  ASSERT_TRUE(read.message) << read.error;
  EXPECT_EQ(std::get<online::Welcome>(*read.message),
            (online::Welcome{Code(), online::Role::Left, token, true, false, 10, 256}));
  EXPECT_EQ(std::get<online::PeerChange>(*online::DecodeServerMessage(Bytes{1, 17, 0, 1}).message),
            (online::PeerChange{online::Side::Right, online::PeerState::Lost}));
  EXPECT_EQ(std::get<online::Ended>(*online::DecodeServerMessage(Bytes{1, 18, 2, 1}).message),
            (online::Ended{online::EndReason::StayedAway, 1}));
  EXPECT_TRUE(std::holds_alternative<online::CaughtUp>(*online::DecodeServerMessage(Bytes{1, 19}).message));
}

// The relay passes these messages on in the form the clients write, so the clients' own encoders
// can produce what the decoder must read.
TEST(OnlineProtocol, ForwardedMessagesReadBackAsWritten) {
  online::Inputs inputs{online::Side::Right, 500, {}};
  // Fills a message to both limits: 32 inputs of 6 + 16 * 2 = 38 bytes after 8 bytes of heading
  // make 1224, which still has to fit in MaxMessageBytes. The times rise from 100 to 131, below
  // the completion of 500, as the decoder demands.
  for (std::uint32_t i = 0; i < online::MaxInputsPerMessage; ++i) {
    inputs.inputs.push_back(
        {100 + i, i == 3,
         std::vector<platform::Keystroke>(online::MaxKeysPerInput, platform::Keystroke::Extended(80))});
  }
  // The values lie at the edges of what is allowed, such as the last millisecond of a day and a
  // completion of Final without any inputs.
  const std::vector<online::ServerMessage> messages = {
      online::Start{86'399'999, 1000}, inputs, online::Inputs{online::Side::Left, online::Final, {}},
      online::PictureHash{online::Side::Left, 4'000'000'000u, ~0ull, 12345},
      online::Ping{online::Side::Right, 9, true}};
  for (const online::ServerMessage& message : messages) {
    Bytes bytes;
    if (auto* m = std::get_if<online::Start>(&message)) bytes = online::EncodeStart(*m);
    if (auto* m = std::get_if<online::Inputs>(&message)) bytes = online::EncodeInputs(*m);
    if (auto* m = std::get_if<online::PictureHash>(&message)) bytes = online::EncodeHash(*m);
    if (auto* m = std::get_if<online::Ping>(&message)) bytes = online::EncodePing(*m);
    EXPECT_LE(bytes.size(), online::MaxMessageBytes);
    const online::DecodeResult read = online::DecodeServerMessage(bytes);
    ASSERT_TRUE(read.message) << read.error << " for type " << int(bytes[1]);
    EXPECT_EQ(*read.message, message) << "type " << int(bytes[1]);
  }
}

struct BadMessage {
  const char* what;
  Bytes bytes;
};

TEST(OnlineProtocol, BadMessagesAreRefusedWithAReason) {
  // A valid message to spoil one byte at a time. Its side is at byte 2, the completion at 3, the
  // number of inputs at 7, the first input's time at 8, its flags at 12, its number of keys at 13
  // and the first key's kind at 14. A change in the layout has to be followed in the offsets
  // below.
  const Bytes goodInputs =
      online::EncodeInputs({online::Side::Left, 20, {{10, false, {platform::Keystroke::Character('s')}}}});
  auto changed = [&](std::size_t at, std::uint8_t value) {
    Bytes bytes = goodInputs;
    bytes[at] = value;
    return bytes;
  };
  Bytes longer = goodInputs;
  longer.push_back(0);
  // The encoders write what they are given without checking it, which is how some of these cases
  // are made. An input without keys is wrong only when it is not a Ctrl-Break either, so the ones
  // out of order fail by their times, 10 and then 9.
  const std::vector<BadMessage> cases = {
      {"nothing", {}},
      {"a version alone", {1}},
      {"an unknown type", {1, 99}},
      {"a client's own message", {1, 1}},
      {"a message cut short", Bytes(goodInputs.begin(), goodInputs.end() - 1)},
      {"a byte to spare", longer},
      {"no such side", changed(2, 2)},
      {"too many inputs", changed(7, 33)},
      {"input flags", changed(12, 2)},
      {"an input of no keys", Concat({{1, 4, 1, 20, 0, 0, 0, 1, 10, 0, 0, 0, 0, 0}})},
      {"too many keys", changed(13, 17)},
      {"a key of no kind", changed(14, 2)},
      {"an input beyond its completion", changed(8, 21)},
      {"inputs out of order",
       online::EncodeInputs({online::Side::Left, 20, {{10, true, {}}, {9, true, {}}}})},
      {"an input at the final time",
       online::EncodeInputs({online::Side::Left, online::Final, {{online::Final, true, {}}}})},
      {"a start past midnight", online::EncodeStart({online::DayMilliseconds, 50})},
      {"a start without delay", online::EncodeStart({0, 0})},
      {"a start of too long a delay", online::EncodeStart({0, online::MaxDelay + 1})},
      {"a start of the left side", Bytes{1, 3, 1, 0, 0, 0, 0, 50, 0}},
      {"a welcome of no role", Concat({{1, 16}, CodeBytes(), {3}, Bytes(16, 0), {0, 0}, Bytes(8, 0)})},
      {"a welcome of no code", Concat({{1, 16}, Bytes(16, 'l'), {0}, Bytes(16, 0), {0, 0}, Bytes(8, 0)})},
      {"an end of no reason", {1, 18, 0, 255}},
      {"an end of another side", {1, 18, 1, 2}},
      {"a peer of no state", {1, 17, 0, 3}},
      {"too long for any message", Bytes(online::MaxMessageBytes + 1, 1)},
  };
  for (const BadMessage& bad : cases) {
    const online::DecodeResult read = online::DecodeServerMessage(bad.bytes);
    EXPECT_FALSE(read.message) << bad.what;
    EXPECT_NE(read.error, nullptr) << bad.what;
    EXPECT_FALSE(read.otherVersion) << bad.what;
  }
  // A different version is told apart from bad data by a flag of its own, because the session ends
  // the room for another reason then.
  const online::DecodeResult other = online::DecodeServerMessage(Bytes{2, 16});
  EXPECT_FALSE(other.message);
  EXPECT_TRUE(other.otherVersion);
}

}  // namespace
