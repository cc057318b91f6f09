/*
 * Turns the online messages into bytes and back. A message starts with the protocol version and
 * its type, and its fields follow, lowest byte first and without padding. DecodeServerMessage
 * checks that head and hands the rest to DecodeBody, which pulls the fields through one Reader and
 * stops at the first fault; only a body read exactly to its end becomes a message. The Encode
 * functions build the same layouts through Writer, so a change of field order belongs in both
 * halves. Answers of the queue have their own decoder, DecodeQueueAnswer.
 */
#include "online/Protocol.h"

#include <algorithm>

namespace online {
namespace {

// Reads fields in order; any read past the end marks the message short, and the fields
// read then are zero.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  std::uint64_t U64() { return Take(8); }
  template <std::size_t N>
  std::array<std::uint8_t, N> Array() {
    std::array<std::uint8_t, N> out{};
    if (Left() < N) {
      MarkShort();
      return out;
    }
    std::copy_n(bytes_.subspan(at_, N).begin(), N, out.begin());
    at_ += N;
    return out;
  }
  bool Short() const { return short_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::size_t Left() const { return bytes_.size() - at_; }
  // Moving at_ to the end makes Left() 0, so later fields read as missing too and cannot pick up
  // leftover bytes.
  void MarkShort() {
    short_ = true;
    at_ = bytes_.size();
  }
  // The lowest byte comes first, as Writer::Put sends it: the bytes 44 and 1 read as a U16 give 44
  // + 256 = 300.
  std::uint64_t Take(std::size_t count) {
    if (Left() < count) {
      MarkShort();
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
      value |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += count;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool short_ = false;
};

// Begins with the two head bytes that DecodeServerMessage takes off before its Reader starts. The
// calls return the writer itself, so the order of a chain is the order of the fields.
class Writer {
 public:
  explicit Writer(MessageType type) { bytes_ = {ProtocolVersion, static_cast<std::uint8_t>(type)}; }
  Writer& U8(std::uint8_t v) { return Put(v, 1); }
  Writer& U16(std::uint16_t v) { return Put(v, 2); }
  Writer& U32(std::uint32_t v) { return Put(v, 4); }
  Writer& U64(std::uint64_t v) { return Put(v, 8); }
  template <std::size_t N>
  Writer& Array(const std::array<std::uint8_t, N>& a) {
    bytes_.insert(bytes_.end(), a.begin(), a.end());
    return *this;
  }
  // Gives the buffer away, so it is the last call on a writer.
  Bytes Done() { return std::move(bytes_); }

 private:
  Writer& Put(std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

constexpr const char* TooShort = "message too short";

// The result keeps the pointer, not a copy of the text, so what must outlive it, as the string
// literals used here do.
DecodeResult Bad(const char* what) {
  return {std::nullopt, what, false};
}

// The reason to refuse the message at a field just read: its end came first, or the field
// is out of its range. The relay's decoder reads in the same order and stops at the same
// first fault, with the same words. (A field that is not checked may be read past the end:
// the next check, or the one at the end of the message, finds it short.)
const char* Wrong(const Reader& in, bool outOfRange, const char* what) {
  // Shortness goes first because a missing field reads as 0, which may itself be out of range: an
  // Ended cut before its reason would otherwise be called a wrong reason.
  if (in.Short()) return TooShort;
  return outOfRange ? what : nullptr;
}

const char* ReadSide(Reader& in, Side& side) {
  const std::uint8_t value = in.U8();
  if (const char* wrong = Wrong(in, value > 1, "no such side")) return wrong;
  side = static_cast<Side>(value);
  return nullptr;
}

// Each count is checked before its loop runs, so no message can make the vectors grow past the
// limits in Protocol.h.
DecodeResult DecodeInputs(Reader& in) {
  Inputs inputs;
  if (const char* wrong = ReadSide(in, inputs.side)) return Bad(wrong);
  inputs.completeTo = in.U32();
  const std::uint8_t count = in.U8();
  if (const char* wrong = Wrong(in, count > MaxInputsPerMessage, "too many inputs")) return Bad(wrong);
  for (std::uint8_t i = 0; i < count; ++i) {
    TimedKeys input;
    input.time = in.U32();
    // Equal times pass here, unlike for the checkpoints below: 500 after 500 is in order, 499
    // after 500 is not. The test for empty keeps back() from being called on the first input.
    if (const char* wrong = Wrong(in, !inputs.inputs.empty() && input.time < inputs.inputs.back().time,
                                  "inputs out of order"))
      return Bad(wrong);
    // Final needs its own test: when completeTo is Final too, a time of Final is not beyond it.
    if (input.time > inputs.completeTo || input.time == Final) return Bad("input beyond its completion");
    const std::uint8_t flags = in.U8();
    if (const char* wrong = Wrong(in, flags > 1, "input flags")) return Bad(wrong);
    input.ctrlBreak = flags == 1;
    const std::uint8_t keys = in.U8();
    if (const char* wrong = Wrong(in, keys > MaxKeysPerInput, "too many keys")) return Bad(wrong);
    if (keys == 0 && !input.ctrlBreak) return Bad("an input of no keys");
    for (std::uint8_t k = 0; k < keys; ++k) {
      const std::uint8_t kind = in.U8();
      if (const char* wrong = Wrong(in, kind > 1, "no such kind of key")) return Bad(wrong);
      // Any byte will do as a value, so it is not checked; if it is missing, the next checked
      // field finds the message short.
      const std::uint8_t value = in.U8();
      input.keys.push_back(kind == 1 ? platform::Keystroke::Extended(value)
                                     : platform::Keystroke::Character(value));
    }
    inputs.inputs.push_back(std::move(input));
  }
  const std::uint8_t checkpoints = in.U8();
  if (const char* wrong = Wrong(in, checkpoints > MaxCheckpointsPerMessage, "too many checkpoints"))
    return Bad(wrong);
  for (std::uint8_t i = 0; i < checkpoints; ++i) {
    Checkpoint checkpoint;
    checkpoint.time = in.U32();
    if (const char* wrong =
            Wrong(in, !inputs.checkpoints.empty() && checkpoint.time <= inputs.checkpoints.back().time,
                  "checkpoints out of order"))
      return Bad(wrong);
    // A last checkpoint cut off from here on passes this function unnoticed; DecodeServerMessage
    // asks the Reader again after the body.
    checkpoint.version = in.U64();
    checkpoint.hash = in.U64();
    inputs.checkpoints.push_back(checkpoint);
  }
  return {std::move(inputs)};
}

// The fields of a message of this type, or the first thing wrong with them.
DecodeResult DecodeBody(std::uint8_t type, Reader& in) {
  switch (static_cast<MessageType>(type)) {
    case MessageType::Welcome: {
      Welcome welcome;
      const std::array<std::uint8_t, RoomCode::Length> letters = in.Array<RoomCode::Length>();
      // The zeros of a short read are not in Alphabet, so without this test a cut message would be
      // called a bad room code.
      if (in.Short()) return Bad(TooShort);
      const std::optional<RoomCode> code =
          RoomCode::Parse({reinterpret_cast<const char*>(letters.data()), letters.size()});
      if (!code) return Bad("not a room code");
      welcome.code = *code;
      const std::uint8_t role = in.U8();
      if (const char* wrong = Wrong(in, role > 2, "no such role")) return Bad(wrong);
      welcome.role = static_cast<Role>(role);
      welcome.token = in.Array<16>();
      const std::uint8_t present = in.U8();
      const std::uint8_t started = in.U8();
      if (const char* wrong = Wrong(in, present > 1 || started > 1, "welcome field out of range"))
        return Bad(wrong);
      welcome.peerPresent = present == 1;
      welcome.started = started == 1;
      welcome.rightComplete = in.U32();
      welcome.leftComplete = in.U32();
      return {welcome};
    }
    case MessageType::Peer: {
      PeerChange change;
      if (const char* wrong = ReadSide(in, change.side)) return Bad(wrong);
      const std::uint8_t state = in.U8();
      if (const char* wrong = Wrong(in, state > 2, "no such peer state")) return Bad(wrong);
      change.state = static_cast<PeerState>(state);
      return {change};
    }
    case MessageType::Ended: {
      const std::uint8_t reason = in.U8();
      // Only the values of EndReason pass; the queue's own 12 and 13 go through DecodeQueueAnswer.
      if (const char* wrong = Wrong(in, reason < 1 || reason > 11, "no such end reason")) return Bad(wrong);
      const std::uint8_t side = in.U8();
      if (const char* wrong = Wrong(in, side > 1 && side != NoSide, "no such side")) return Bad(wrong);
      return {Ended{static_cast<EndReason>(reason), side}};
    }
    case MessageType::CaughtUp:
      return {CaughtUp{}};
    case MessageType::Start: {
      Side side = Side::Right;
      if (const char* wrong = ReadSide(in, side)) return Bad(wrong);
      if (side != Side::Right) return Bad("a start not of the right side");
      Start start;
      start.clock = in.U32();
      if (const char* wrong = Wrong(in, start.clock >= DayMilliseconds, "clock past midnight")) return Bad(wrong);
      start.delay = in.U16();
      if (const char* wrong = Wrong(in, start.delay < 1 || start.delay > MaxDelay, "delay out of range"))
        return Bad(wrong);
      return {start};
    }
    case MessageType::Inputs:
      return DecodeInputs(in);
    case MessageType::Ping:
    case MessageType::Pong: {
      Ping ping;
      if (const char* wrong = ReadSide(in, ping.side)) return Bad(wrong);
      ping.id = in.U32();
      ping.reply = static_cast<MessageType>(type) == MessageType::Pong;
      return {ping};
    }
    case MessageType::Create:
    case MessageType::Join:
    case MessageType::Leave:
    case MessageType::Queue:
    case MessageType::Cancel:
      return Bad("not a message a client receives");
    case MessageType::Queued:
    case MessageType::Paired:
      return Bad("a queue's message in a room");
  }
  return Bad("unknown type");
}

}  // namespace

// Takes the text exactly as it stands: a capital, a space, or an l, o, 0 or 1, which Alphabet
// leaves out, refuses the whole code.
std::optional<RoomCode> RoomCode::Parse(std::string_view text) {
  if (text.size() != Length) return std::nullopt;
  RoomCode code;
  for (std::size_t i = 0; i < Length; ++i) {
    if (Alphabet.find(text[i]) == std::string_view::npos) return std::nullopt;
    code.letters_[i] = text[i];
  }
  return code;
}

RoomCode RoomCode::FromRandomBits(const std::array<std::uint8_t, 10>& bits) {
  RoomCode code;
  for (std::size_t i = 0; i < Length; ++i) {
    const std::size_t bit = i * 5;
    // Letter i takes five bits from bit 5 * i on, which may lie across two bytes. For i = 3 that
    // is bit 15: bytes 1 and 2 are joined and shifted by 7, giving the top bit of one and the low
    // four of the other. The last letter starts at bit 75 and needs only the upper five bits of
    // byte 9, so no byte past the array is read.
    const unsigned pair = bits[bit / 8] | (bit / 8 + 1 < bits.size() ? bits[bit / 8 + 1] << 8 : 0u);
    code.letters_[i] = Alphabet[(pair >> (bit % 8)) & 31];
  }
  return code;
}

bool TimedKeys::operator==(const TimedKeys& other) const {
  // Compares just what EncodeInputs sends of a key: the scan code of an extended one, the
  // character code of any other. The member left out does not survive the wire.
  auto same = [](const platform::Keystroke& a, const platform::Keystroke& b) {
    return a.extended == b.extended && (a.extended ? a.scanCode == b.scanCode : a.code == b.code);
  };
  return time == other.time && ctrlBreak == other.ctrlBreak &&
         std::equal(keys.begin(), keys.end(), other.keys.begin(), other.keys.end(), same);
}

DecodeResult DecodeServerMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MaxMessageBytes) return Bad("message too long");
  if (bytes.empty()) return Bad(TooShort);
  // Tested before the length of the head, so even a single byte of another version is reported as
  // that; the rest may be laid out differently and is not read.
  if (bytes[0] != ProtocolVersion) return {std::nullopt, "another version of the protocol", true};
  if (bytes.size() < 2) return Bad(TooShort);
  Reader in(bytes.subspan(2));
  DecodeResult result = DecodeBody(bytes[1], in);
  if (!result.message) return result;
  // Finds a last field that DecodeBody read without a check, such as the id of a ping.
  if (in.Short()) return Bad(TooShort);
  if (!in.AtEnd()) return Bad("message too long for its type");
  return result;
}

Bytes EncodeCreate(const RoomCode& code) {
  Writer out(MessageType::Create);
  for (char letter : code.Text())
    out.U8(static_cast<std::uint8_t>(letter));
  return out.Done();
}

// The token goes out in full even when there is none to show, so a Join is 2 + 16 + 16 + 1 = 35
// bytes whatever it asks.
Bytes EncodeJoin(const RoomCode& code, const Token& token, JoinMode mode) {
  Writer out(MessageType::Join);
  for (char letter : code.Text())
    out.U8(static_cast<std::uint8_t>(letter));
  return out.Array(token).U8(static_cast<std::uint8_t>(mode)).Done();
}

Bytes EncodeStart(const Start& start) {
  return Writer(MessageType::Start).U8(0).U32(start.clock).U16(start.delay).Done();
}

// The counts go out as single bytes and are not checked here, so the caller keeps to the limits.
// At those limits a message has 8 bytes before the inputs, 32 * 38 of inputs and 1 + 4 * 20 of
// checkpoints: 1305, within MaxMessageBytes.
Bytes EncodeInputs(const Inputs& inputs) {
  Writer out(MessageType::Inputs);
  out.U8(static_cast<std::uint8_t>(inputs.side))
      .U32(inputs.completeTo)
      .U8(static_cast<std::uint8_t>(inputs.inputs.size()));
  for (const TimedKeys& input : inputs.inputs) {
    out.U32(input.time).U8(input.ctrlBreak ? 1 : 0).U8(static_cast<std::uint8_t>(input.keys.size()));
    for (const platform::Keystroke& key : input.keys)
      out.U8(key.extended ? 1 : 0).U8(key.extended ? key.scanCode : key.code);
  }
  out.U8(static_cast<std::uint8_t>(inputs.checkpoints.size()));
  for (const Checkpoint& checkpoint : inputs.checkpoints)
    out.U32(checkpoint.time).U64(checkpoint.version).U64(checkpoint.hash);
  return out.Done();
}

Bytes EncodePing(const Ping& ping) {
  return Writer(ping.reply ? MessageType::Pong : MessageType::Ping)
      .U8(static_cast<std::uint8_t>(ping.side))
      .U32(ping.id)
      .Done();
}

Bytes EncodeLeave(LeaveReason reason) {
  return Writer(MessageType::Leave).U8(static_cast<std::uint8_t>(reason)).Done();
}

Bytes EncodeWelcome(const Welcome& welcome) {
  Writer out(MessageType::Welcome);
  for (char letter : welcome.code.Text())
    out.U8(static_cast<std::uint8_t>(letter));
  return out.U8(static_cast<std::uint8_t>(welcome.role))
      .Array(welcome.token)
      .U8(welcome.peerPresent ? 1 : 0)
      .U8(welcome.started ? 1 : 0)
      .U32(welcome.rightComplete)
      .U32(welcome.leftComplete)
      .Done();
}

Bytes EncodePeer(const PeerChange& change) {
  return Writer(MessageType::Peer)
      .U8(static_cast<std::uint8_t>(change.side))
      .U8(static_cast<std::uint8_t>(change.state))
      .Done();
}

Bytes EncodeEnded(const Ended& ended) {
  return Writer(MessageType::Ended).U8(static_cast<std::uint8_t>(ended.reason)).U8(ended.side).Done();
}

Bytes EncodeCaughtUp() {
  return Writer(MessageType::CaughtUp).Done();
}

Bytes EncodeQueue() {
  return Writer(MessageType::Queue).Done();
}

Bytes EncodeCancel() {
  return Writer(MessageType::Cancel).Done();
}

// Each answer has one exact length: 2 bytes for Queued, 4 for Ended and 19 for Paired. The length
// is tested before the bytes it covers are read.
std::optional<QueueAnswer> DecodeQueueAnswer(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != ProtocolVersion) return std::nullopt;
  const auto type = static_cast<MessageType>(bytes[1]);
  if (type == MessageType::Queued && bytes.size() == 2) return QueueAnswer{};
  // The reason stays a raw byte because the queue uses values that EndReason lacks; the side byte
  // after it is not looked at.
  if (type == MessageType::Ended && bytes.size() == 4) return QueueAnswer{QueueAnswer::Kind::Ended, {}, false, bytes[2]};
  if (type != MessageType::Paired || bytes.size() != 3 + RoomCode::Length || bytes[2 + RoomCode::Length] > 1)
    return std::nullopt;
  const std::optional<RoomCode> code = RoomCode::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes.data() + 2), RoomCode::Length));
  if (!code) return std::nullopt;
  // The last byte is 0 for the one who opens the room and 1 for the one who joins it.
  return QueueAnswer{QueueAnswer::Kind::Paired, *code, bytes[2 + RoomCode::Length] == 0, 0};
}

}  // namespace online
