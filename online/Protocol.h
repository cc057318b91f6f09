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

inline constexpr std::uint8_t ProtocolVersion = 2;
inline constexpr std::size_t MaxMessageBytes = 2048;
inline constexpr std::size_t MaxInputsPerMessage = 32;
inline constexpr std::size_t MaxKeysPerInput = 16;
inline constexpr std::size_t MaxCheckpointsPerMessage = 4;
inline constexpr std::uint32_t MaxDelay = 1000;
inline constexpr std::uint32_t DayMilliseconds = 24u * 3600u * 1000u;
// What a person can type, checked for the other side by each client's lockstep and by the
// relay: a bucket per side over game time that starts full, holds at most KeyBudgetMost and
// gains KeyBudgetPerSecond per second of game time; each key and each Ctrl-Break takes one.
inline constexpr std::uint32_t KeyBudgetMost = 64;
inline constexpr std::uint32_t KeyBudgetPerSecond = 32;
// The completion of a side whose game has ended: it sends no more inputs.
inline constexpr std::uint32_t Final = 0xffffffffu;

enum class MessageType : std::uint8_t {
  Create = 1,
  Join = 2,
  Start = 3,
  Inputs = 4,
  Ping = 6,
  Pong = 7,
  Leave = 8,
  Queue = 9,   // a place in the relay's queue of those who play anyone
  Cancel = 10,
  Welcome = 16,
  Peer = 17,
  Ended = 18,
  CaughtUp = 19,
  Queued = 20,
  Paired = 21,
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

// 16 letters of Alphabet.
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
// A picture checkpoint: the game time, the frame buffer's version and the picture's hash.
struct Checkpoint {
  std::uint32_t time = 0;
  std::uint64_t version = 0;
  std::uint64_t hash = 0;
  bool operator==(const Checkpoint&) const = default;
};
// A side's inputs and completion, with the checkpoints it passed since its last message
// (times strictly increasing), as a lockstep game carries its sync value in each command.
struct Inputs {
  Side side = Side::Right;
  std::uint32_t completeTo = 0;
  std::vector<TimedKeys> inputs;
  std::vector<Checkpoint> checkpoints;
  bool operator==(const Inputs&) const = default;
};
// One side's checkpoint, as the two sides' are compared.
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
using ServerMessage = std::variant<Welcome, PeerChange, Ended, CaughtUp, Start, Inputs, Ping>;

struct DecodeResult {
  std::optional<ServerMessage> message;
  // What was wrong, when there is no message: for a message of a client the relay's decoder
  // (online/server/protocol.js) says the same (tests/online/protocol-examples.json).
  const char* error = nullptr;
  bool otherVersion = false;    // the message is of another version of the protocol
};
DecodeResult DecodeServerMessage(std::span<const std::uint8_t> bytes);

using Bytes = std::vector<std::uint8_t>;
Bytes EncodeCreate(const RoomCode& code);
Bytes EncodeJoin(const RoomCode& code, const Token& token, JoinMode mode);
Bytes EncodeStart(const Start& start);
// At most MaxInputsPerMessage inputs of at most MaxKeysPerInput keys each, at most
// MaxCheckpointsPerMessage checkpoints.
Bytes EncodeInputs(const Inputs& inputs);
Bytes EncodePing(const Ping& ping);
Bytes EncodeLeave(LeaveReason reason);
// The relay's own messages (tests, fuzzing).
Bytes EncodeWelcome(const Welcome& welcome);
Bytes EncodePeer(const PeerChange& change);
Bytes EncodeEnded(const Ended& ended);
Bytes EncodeCaughtUp();

// The relay's queue, on a connection in no room (the page reads these itself, in
// online/web/js/online-start.js): a Queue is answered Queued, then Paired with a new room's
// code (the one who waited longer opens it, on the right side; the other joins it), or
// Ended (reason 8: full, 9: closing, 12: the place's time ran out, 13: no place for that).
Bytes EncodeQueue();
Bytes EncodeCancel();
struct QueueAnswer {
  enum class Kind : std::uint8_t { Queued, Paired, Ended } kind = Kind::Queued;
  RoomCode code;            // Paired
  bool creator = false;     // Paired: opens the room
  std::uint8_t reason = 0;  // Ended
};
// What the relay answers in the queue, or nothing for any other bytes.
std::optional<QueueAnswer> DecodeQueueAnswer(std::span<const std::uint8_t> bytes);

}  // namespace online
