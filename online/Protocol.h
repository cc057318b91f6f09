#pragma once
// The online messages as the clients read and write them (online/Protocol.md gives the
// layout). The decoder takes any bytes from the network and either returns a message whose
// every field is within its bounds or says what is wrong; nothing it returns needs checking
// again for its form (whether it fits the game so far is the lockstep's to judge).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/KeyBuffer.h"

namespace online {

inline constexpr std::uint8_t ProtocolVersion = 1;
inline constexpr std::size_t MaxMessageBytes = 2048;
inline constexpr std::size_t MaxInputsPerMessage = 32;
inline constexpr std::size_t MaxKeysPerInput = 16;
inline constexpr std::uint32_t MaxDelay = 1000;
inline constexpr std::uint32_t DayMilliseconds = 24u * 3600u * 1000u;
// The completion of a side whose game has ended: it sends no more inputs.
inline constexpr std::uint32_t Final = 0xffffffffu;

enum class MessageType : std::uint8_t {
  Create = 1,
  Join = 2,
  Start = 3,
  Inputs = 4,
  Hash = 5,
  Ping = 6,
  Pong = 7,
  Leave = 8,
  Welcome = 16,
  Peer = 17,
  Ended = 18,
  CaughtUp = 19,
};

// The creator plays the right side (the arrows) and drives the menus; the guest the left.
enum class Side : std::uint8_t { Right = 0, Left = 1 };
enum class Role : std::uint8_t { Right = 0, Left = 1, Watcher = 2 };
enum class JoinMode : std::uint8_t { PlayOrWatch = 0, Watch = 1 };
enum class PeerState : std::uint8_t { Joined = 0, Lost = 1, Back = 2 };
enum class LeaveReason : std::uint8_t { Left = 0, PicturesDiffer = 1, BadData = 2, GameOver = 3 };
enum class EndReason : std::uint8_t {
  Left = 1,
  StayedAway = 2,
  PicturesDiffer = 3,
  BadData = 4,
  GameOver = 5,
  NoSuchRoom = 6,
  OldVersion = 7,
  Full = 8,
  Closing = 9,
  TooLong = 10,
  CodeTaken = 11,
};
inline constexpr std::uint8_t NoSide = 255;

inline Side OtherSide(Side side) {
  return side == Side::Right ? Side::Left : Side::Right;
}

// 16 letters of CodeAlphabet.
class RoomCode {
 public:
  static constexpr std::size_t Length = 16;
  static constexpr std::string_view Alphabet = "abcdefghijkmnpqrstuvwxyz23456789";
  static std::optional<RoomCode> Parse(std::string_view text);
  // A new room's code from 80 random bits (10 bytes of a good source, 5 bits a letter).
  static RoomCode FromRandomBits(const std::array<std::uint8_t, 10>& bits);
  std::string_view Text() const { return {letters_.data(), Length}; }
  bool operator==(const RoomCode&) const = default;

 private:
  std::array<char, Length> letters_{};
};

using Token = std::array<std::uint8_t, 16>;

// The keys one side typed at one game time, to take effect then on both machines.
struct TimedKeys {
  std::uint32_t time = 0;
  bool ctrlBreak = false;
  std::vector<platform::Keystroke> keys;
  bool operator==(const TimedKeys&) const;
};

struct Welcome {
  RoomCode code;
  Role role = Role::Watcher;
  Token token{};
  bool peerPresent = false;
  bool started = false;
  std::uint32_t rightComplete = 0;
  std::uint32_t leftComplete = 0;
  bool operator==(const Welcome&) const = default;
};
struct Start {
  std::uint32_t clock = 0;  // time of day at game time 0, ms since midnight
  std::uint16_t delay = 0;  // D, ms
  bool operator==(const Start&) const = default;
};
struct Inputs {
  Side side = Side::Right;
  std::uint32_t completeTo = 0;
  std::vector<TimedKeys> inputs;
  bool operator==(const Inputs&) const = default;
};
struct PictureHash {
  Side side = Side::Right;
  std::uint32_t time = 0;
  std::uint64_t version = 0;
  std::uint64_t hash = 0;
  bool operator==(const PictureHash&) const = default;
};
struct Ping {
  Side side = Side::Right;
  std::uint32_t id = 0;
  bool reply = false;  // a Pong
  bool operator==(const Ping&) const = default;
};
struct PeerChange {
  Side side = Side::Right;
  PeerState state = PeerState::Joined;
  bool operator==(const PeerChange&) const = default;
};
struct Ended {
  EndReason reason = EndReason::Left;
  std::uint8_t side = NoSide;
  bool operator==(const Ended&) const = default;
};
struct CaughtUp {
  bool operator==(const CaughtUp&) const = default;
};

// What a client receives: the relay's own messages and the other players' forwarded ones.
using ServerMessage = std::variant<Welcome, PeerChange, Ended, CaughtUp, Start, Inputs, PictureHash, Ping>;

struct DecodeResult {
  std::optional<ServerMessage> message;
  const char* error = nullptr;  // what was wrong, when there is no message
  bool otherVersion = false;    // the message is of another version of the protocol
};
DecodeResult DecodeServerMessage(std::span<const std::uint8_t> bytes);

using Bytes = std::vector<std::uint8_t>;
Bytes EncodeCreate(const RoomCode& code);
Bytes EncodeJoin(const RoomCode& code, const Token& token, JoinMode mode);
Bytes EncodeStart(const Start& start);
// At most MaxInputsPerMessage inputs of at most MaxKeysPerInput keys each.
Bytes EncodeInputs(const Inputs& inputs);
Bytes EncodeHash(const PictureHash& hash);
Bytes EncodePing(const Ping& ping);
Bytes EncodeLeave(LeaveReason reason);
// The relay's own messages (tests, fuzzing).
Bytes EncodeWelcome(const Welcome& welcome);
Bytes EncodePeer(const PeerChange& change);
Bytes EncodeEnded(const Ended& ended);
Bytes EncodeCaughtUp();

}  // namespace online
