// The clients' decoder against the shared table of example messages
// (tests/online/protocol-examples.json, which the relay's decoder is tested against too):
// every message a client reads gives the table's fields, or is refused with the table's
// reason, in the relay's words; every good one is written again to the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/Protocol.h"

namespace {

using nlohmann::json;
using online::Bytes;

// A table that is missing or is not JSON makes parse throw, which fails the test instead of
// leaving it with no rows to check.
json Table() {
  std::ifstream in(PALETKI_SOURCE_DIR "/tests/online/protocol-examples.json");
  return json::parse(in);
}

// Spaces are only for the reader and are dropped before the digits are paired: "0212 0c ff" gives
// the four bytes 02, 12, 0c, ff. An odd digit at the end is left out.
Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The high half of each byte goes first, in lower case: the result is compared with the table's
// token as a string, so case matters.
std::string Hex(const online::Token& token) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : token) {
    out += Digits[byte >> 4];
    out += Digits[byte & 15];
  }
  return out;
}

// Each key becomes a pair: 0 and its code, or 1 and its scan code for an extended key. Starting
// from json::array() matters for an input with no keys: it must compare as [] and a default json
// would be null.
json KeysOf(const online::TimedKeys& input) {
  json keys = json::array();
  for (const platform::Keystroke& key : input.keys)
    keys.push_back({key.extended ? 1 : 0, key.extended ? key.scanCode : key.code});
  return keys;
}

// A decoded message as the table writes it, and its bytes written again.
struct Fields {
  json fields;
  Bytes written;
};

// The visitor for a decoded message. std::visit needs an overload for every kind the message can
// hold, so a new kind does not compile until its fields and its encoder are given here. Field
// names and value types must be the table's, as the two objects are compared whole.
struct AsFields {
  Fields operator()(const online::Welcome& m) const {
    return {{{"type", "Welcome"},
             {"code", std::string(m.code.Text())},
             {"role", static_cast<int>(m.role)},
             {"token", Hex(m.token)},
             {"peerPresent", m.peerPresent},
             {"started", m.started},
             {"rightComplete", m.rightComplete},
             {"leftComplete", m.leftComplete}},
            online::EncodeWelcome(m)};
  }
  Fields operator()(const online::PeerChange& m) const {
    return {{{"type", "Peer"}, {"side", static_cast<int>(m.side)}, {"state", static_cast<int>(m.state)}},
            online::EncodePeer(m)};
  }
  Fields operator()(const online::Ended& m) const {
    return {{{"type", "Ended"}, {"reason", static_cast<int>(m.reason)}, {"side", m.side}}, online::EncodeEnded(m)};
  }
  Fields operator()(const online::CaughtUp&) const { return {{{"type", "CaughtUp"}}, online::EncodeCaughtUp()}; }
  Fields operator()(const online::Start& m) const {
    return {{{"type", "Start"}, {"clock", m.clock}, {"delay", m.delay}}, online::EncodeStart(m)};
  }
  Fields operator()(const online::Inputs& m) const {
    json inputs = json::array();
    for (const online::TimedKeys& input : m.inputs)
      inputs.push_back({{"time", input.time}, {"ctrlBreak", input.ctrlBreak}, {"keys", KeysOf(input)}});
    json checkpoints = json::array();
    for (const online::Checkpoint& checkpoint : m.checkpoints) {
      // Version and hash go in as decimal strings, as the table has them: a JSON reader that keeps
      // numbers as doubles is exact only up to 2^53.
      checkpoints.push_back({{"time", checkpoint.time},
                             {"version", std::to_string(checkpoint.version)},
                             {"hash", std::to_string(checkpoint.hash)}});
    }
    return {{{"type", "Inputs"},
             {"side", static_cast<int>(m.side)},
             {"completeTo", m.completeTo},
             {"inputs", inputs},
             {"checkpoints", checkpoints}},
            online::EncodeInputs(m)};
  }
  Fields operator()(const online::Ping& m) const {
    // Ping and Pong are one type in the code, told apart by reply; the table names them
    // separately.
    return {{{"type", m.reply ? "Pong" : "Ping"}, {"side", static_cast<int>(m.side)}, {"id", m.id}},
            online::EncodePing(m)};
  }
};

// The row is const, and a const json may not be asked for a key it lacks: every row must have its
// readers, if only an empty list.
bool ClientReads(const json& row) {
  for (const json& reader : row["readers"])
    if (reader == "client") return true;
  return false;
}

TEST(OnlineProtocolExamples, EveryMessageAClientReadsDecodesAsTheTableSays) {
  const json table = Table();
  int read = 0;
  for (const json& row : table["rows"]) {
    if (!ClientReads(row)) continue;
    ++read;
    const std::string name = row["name"];
    const Bytes bytes = FromHex(row["hex"]);
    const online::DecodeResult result = online::DecodeServerMessage(bytes);
    // A row with a reason is one to refuse: no message, that very text as the error, and
    // otherVersion set only where the row says so, since a row without it counts as false.
    if (row.contains("reason")) {
      EXPECT_FALSE(result.message) << name;
      // "(none)" stands in for a null error, from which a std::string may not be made.
      EXPECT_EQ(std::string(result.error ? result.error : "(none)"), row["reason"].get<std::string>()) << name;
      EXPECT_EQ(result.otherVersion, row.value("otherVersion", false)) << name;
      continue;
    }
    // An assertion and not an expectation, because the message is dereferenced next.
    ASSERT_TRUE(result.message) << name << ": " << result.error;
    const Fields fields = std::visit(AsFields{}, *result.message);
    EXPECT_EQ(fields.fields, row["message"]) << name;
    EXPECT_EQ(fields.written, bytes) << name << ": written again";
  }
  // Guards against passing on nothing, should the table shrink or its readers be named otherwise.
  EXPECT_GT(read, 50);
}

// What only a client writes (the relay reads it): written as the table's bytes.
TEST(OnlineProtocolExamples, WhatOnlyAClientWritesIsWrittenAsTheTableSays) {
  const json table = Table();
  int written = 0;
  for (const json& row : table["rows"]) {
    // Rows to be refused carry no message, so there is nothing to write from them.
    if (row["from"] != "client" || !row.contains("message")) continue;
    const json& message = row["message"];
    Bytes bytes;
    if (message["type"] == "Create") {
      // The parsed code is used without a check: the table's good rows must hold codes that Parse
      // takes.
      bytes = online::EncodeCreate(*online::RoomCode::Parse(message["code"].get<std::string>()));
    } else if (message["type"] == "Join") {
      const Bytes token = FromHex(message["token"]);
      online::Token seat{};
      std::copy(token.begin(), token.end(), seat.begin());
      bytes = online::EncodeJoin(*online::RoomCode::Parse(message["code"].get<std::string>()), seat,
                                 static_cast<online::JoinMode>(message["mode"].get<int>()));
    } else if (message["type"] == "Leave") {
      bytes = online::EncodeLeave(static_cast<online::LeaveReason>(message["reason"].get<int>()));
    } else {
      // Other client messages are left uncounted here; Queue and Cancel have their own test below.
      continue;
    }
    ++written;
    EXPECT_EQ(bytes, FromHex(row["hex"])) << row["name"];
  }
  // The exact number of Create, Join and Leave rows with a message: adding one to the table means
  // raising it.
  EXPECT_EQ(written, 3);
}

// The queue's answers, which the desktop reads itself (online/live/QueuePlace), as the page
// does: the table's fields; a Queue and a Cancel written as its bytes.
TEST(OnlineProtocolExamples, TheQueuesMessagesAsTheTableSays) {
  const json table = Table();
  int read = 0;
  for (const json& row : table["rows"]) {
    // A row without a message gives an empty object and so an empty type, which matches none of
    // the four names and is passed over.
    const json& message = row.value("message", json::object());
    const std::string type = message.value("type", "");
    if (type == "Queue" || type == "Cancel") {
      EXPECT_EQ(type == "Queue" ? online::EncodeQueue() : online::EncodeCancel(), FromHex(row["hex"])) << row["name"];
      ++read;
    }
    if (type != "Queued" && type != "Paired") continue;
    const std::optional<online::QueueAnswer> answer = online::DecodeQueueAnswer(FromHex(row["hex"]));
    ASSERT_TRUE(answer) << row["name"];
    EXPECT_EQ(answer->kind, type == "Queued" ? online::QueueAnswer::Kind::Queued : online::QueueAnswer::Kind::Paired);
    if (type == "Paired") {
      EXPECT_EQ(answer->code.Text(), message["code"].get<std::string>());
      // Role 0 in the table is the one who creates the room; the answer keeps that as a flag.
      EXPECT_EQ(answer->creator, message["role"] == 0);
    }
    ++read;
  }
  // Queue, Cancel, Queued and Paired rows are counted together, so a row added for one of them
  // changes this number.
  EXPECT_EQ(read, 4);
  // Anything else is no answer of the queue: a Paired a byte short, of no such role, of a
  // code with a letter not in the alphabet, of another version.
  for (const char* hex : {"02156162636465666768696a6b32333435", "02156162636465666768696a6b323334353602",
                          "02156162636465666768696a6b32333435ff00", "01156162636465666768696a6b3233343536"}) {
    EXPECT_FALSE(online::DecodeQueueAnswer(FromHex(hex))) << hex;
  }
  // The third byte, 0c, is the reason: 12.
  EXPECT_EQ(online::DecodeQueueAnswer(FromHex("0212 0c ff"))->reason, 12);
}

}  // namespace
