// The clients' room codes, and their messages read back as written, the longest among them
// (each message as its bytes, good and bad: OnlineProtocolExamplesTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/Protocol.h"

namespace {

using online::Bytes;

// Checks room codes as text and as random bits, then sends Start, Inputs and Ping messages through
// their encoders and back through the one decoder, comparing whole values.
TEST(OnlineProtocol, RoomCodesAreSixteenLettersOfTheAlphabet) {
  EXPECT_TRUE(online::RoomCode::Parse("abcdefghijk23456"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijk2345"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijk234567"));
  EXPECT_FALSE(online::RoomCode::Parse("abcdefghijkl3456")) << "l is not among the letters";
  EXPECT_FALSE(online::RoomCode::Parse("ABCDEFGHIJK23456"));
  // The explicit length keeps the NUL in the view, so the count of sixteen is right and the
  // character itself must be refused.
  EXPECT_FALSE(online::RoomCode::Parse(std::string_view("abcdefghijk2345\0", 16)));
}

TEST(OnlineProtocol, ANewCodeTakesFiveBitsALetterFromEightyRandomBits) {
  EXPECT_EQ(online::RoomCode::FromRandomBits({}).Text(), "aaaaaaaaaaaaaaaa");
  // All ones make each group 31, the alphabet's last character.
  EXPECT_EQ(
      online::RoomCode::FromRandomBits({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).Text(),
      "9999999999999999");
  // 1, 2, 3 ... in successive 5-bit groups, lowest bits first.
  EXPECT_EQ(
      online::RoomCode::FromRandomBits({0x41, 0x0c, 0x52, 0xcc, 0x41, 0x41, 0x0c, 0x52, 0xcc, 0x41}).Text(),
      "bcdefghibcdefghi");
}

TEST(OnlineProtocol, ForwardedMessagesReadBackAsWritten) {
  online::Inputs inputs{online::Side::Right, 500, {}, {}};
  for (std::uint32_t i = 0; i < online::MaxInputsPerMessage; ++i) {
    inputs.inputs.push_back(
        {100 + i, i == 3,
         std::vector<platform::Keystroke>(online::MaxKeysPerInput, platform::Keystroke::Extended(80))});
  }
  // Hashes counting down from the largest 64-bit value would show a dropped high byte.
  for (std::uint32_t i = 0; i < online::MaxCheckpointsPerMessage; ++i)
    inputs.checkpoints.push_back({1000 + 100 * i, i, ~0ull - i});
  // A change to the limits or to the layout of Inputs moves this number.
  EXPECT_EQ(online::EncodeInputs(inputs).size(), 1305u) << "the longest message";
  // 86'399'999 is the last millisecond of a day; 4'000'000'000 does not fit a signed 32-bit
  // integer, so reading it as signed would show.
  const std::vector<online::ServerMessage> messages = {
      online::Start{86'399'999, 1000}, inputs, online::Inputs{online::Side::Left, online::Final, {}, {}},
      online::Inputs{online::Side::Left, 7, {}, {{4'000'000'000u, ~0ull, 12345}, {4'000'000'001u, 0, 1}}},
      online::Ping{online::Side::Right, 9, true}};
  for (const online::ServerMessage& message : messages) {
    Bytes bytes;
    // Only the branch for the kind held fills bytes; a new kind in the list needs its own line
    // here.
    if (auto* m = std::get_if<online::Start>(&message)) bytes = online::EncodeStart(*m);
    if (auto* m = std::get_if<online::Inputs>(&message)) bytes = online::EncodeInputs(*m);
    if (auto* m = std::get_if<online::Ping>(&message)) bytes = online::EncodePing(*m);
    EXPECT_LE(bytes.size(), online::MaxMessageBytes);
    const online::DecodeResult read = online::DecodeServerMessage(bytes);
    // Stops the test before the next line dereferences an empty message.
    ASSERT_TRUE(read.message) << read.error << " for type " << int(bytes[1]);
    EXPECT_EQ(*read.message, message) << "type " << int(bytes[1]);
  }
}

}  // namespace
