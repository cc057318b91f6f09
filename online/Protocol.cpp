/*
 * Turns the online messages into bytes and back, and makes and parses room codes. A message is a
 * version byte, a type byte and the fields of its type, numbers low byte first.
 * DecodeServerMessage checks length and version, lets DecodeBody read and bound the fields through
 * a Reader, then refuses a message that ran short or has bytes left over. The Encode functions
 * chain their fields through a Writer; for the types DecodeBody knows, their order has to stay the
 * one it reads.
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
    for (auto& byte : out)
      byte = U8();
    return out;
  }
  bool Short() const { return short_; }
  // Also true after a short read, which moves at_ to the end, so Short() has to be asked first.
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Low byte first: the bytes 2C 01 give 0x2C | 0x01 << 8 = 300. A read that does not fit moves to
  // the end, so that later reads fail too and no field is taken from the wrong place.
  std::uint64_t Take(std::size_t count) {
    // at_ stays within the size, so this subtraction cannot wrap.
    if (bytes_.size() - at_ < count) {
      short_ = true;
      at_ = bytes_.size();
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

class Writer {
 public:
  // Writes the two bytes that DecodeServerMessage looks at before it gives the rest to a Reader.
  explicit Writer(MessageType type) { bytes_ = {ProtocolVersion, static_cast<std::uint8_t>(type)}; }
  Writer& U8(std::uint8_t v) { return Put(v, 1); }
  Writer& U16(std::uint16_t v) { return Put(v, 2); }
  Writer& U32(std::uint32_t v) { return Put(v, 4); }
  Writer& U64(std::uint64_t v) { return Put(v, 8); }
  template <std::size_t N>
  Writer& Array(const std::array<std::uint8_t, N>& a) {
    // No length goes out with the bytes; the reader has to know N.
    bytes_.insert(bytes_.end(), a.begin(), a.end());
    return *this;
  }
  // Moves the bytes out, so a Writer is good for one message.
  Bytes Done() { return std::move(bytes_); }

 private:
  Writer& Put(std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

// The raw byte is checked before the cast, so the result is one of the two sides. A short read
// gives 0 and so Right; the shortness is caught later.
std::optional<Side> ReadSide(Reader& in) {
  const std::uint8_t side = in.U8();
  if (side > 1) return std::nullopt;
  return static_cast<Side>(side);
}

DecodeResult Bad(const char* what) {
  return {std::nullopt, what, false};
}

// The fields of a message of this type, or the first thing wrong with them.
DecodeResult DecodeBody(MessageType type, Reader& in) {
  // Zeros from a short read can pass the bounds below, so a message returned here counts only once
  // DecodeServerMessage has asked Short().
  switch (type) {
    case MessageType::Welcome: {
      Welcome welcome;
      std::array<std::uint8_t, RoomCode::Length> letters = in.Array<RoomCode::Length>();
      const std::optional<RoomCode> code =
          RoomCode::Parse({reinterpret_cast<const char*>(letters.data()), letters.size()});
      const std::uint8_t role = in.U8();
      welcome.token = in.Array<16>();
      const std::uint8_t present = in.U8();
      const std::uint8_t started = in.U8();
      welcome.rightComplete = in.U32();
      welcome.leftComplete = in.U32();
      // Asked before the code is judged: missing letters read as zeros, which are not in the
      // alphabet, and the error would name the code instead of the length.
      if (in.Short()) return Bad("message too short");
      if (!code) return Bad("not a room code");
      if (role > 2 || present > 1 || started > 1) return Bad("welcome field out of range");
      welcome.code = *code;
      welcome.role = static_cast<Role>(role);
      welcome.peerPresent = present == 1;
      welcome.started = started == 1;
      return {welcome};
    }
    case MessageType::Peer: {
      const std::optional<Side> side = ReadSide(in);
      const std::uint8_t state = in.U8();
      if (!side || state > 2) return Bad("peer field out of range");
      return {PeerChange{*side, static_cast<PeerState>(state)}};
    }
    case MessageType::Ended: {
      const std::uint8_t reason = in.U8();
      const std::uint8_t side = in.U8();
      // 1 to 11 are the values of EndReason. The side stays a raw byte because NoSide (255) is no
      // Side.
      if (reason < 1 || reason > 11 || (side > 1 && side != NoSide)) return Bad("end field out of range");
      return {Ended{static_cast<EndReason>(reason), side}};
    }
    case MessageType::CaughtUp:
      return {CaughtUp{}};
    case MessageType::Start: {
      const std::optional<Side> side = ReadSide(in);
      // Braces evaluate their parts from left to right, so the clock is read before the delay, as
      // they lie in the message.
      Start start{in.U32(), in.U16()};
      // An empty side differs from Side::Right too, so a bad side byte is refused here as well.
      if (side != Side::Right || start.clock >= DayMilliseconds || start.delay < 1 || start.delay > MaxDelay)
        return Bad("start field out of range");
      return {start};
    }
    case MessageType::Inputs: {
      Inputs inputs;
      const std::optional<Side> side = ReadSide(in);
      inputs.completeTo = in.U32();
      const std::uint8_t count = in.U8();
      if (!side || count > MaxInputsPerMessage) return Bad("inputs field out of range");
      inputs.side = *side;
      for (std::uint8_t i = 0; i < count && !in.Short(); ++i) {
        TimedKeys input;
        input.time = in.U32();
        const std::uint8_t flags = in.U8();
        const std::uint8_t keys = in.U8();
        // An input without keys has to carry a Ctrl-Break; one with neither is refused.
        if (flags > 1 || keys > MaxKeysPerInput || (keys == 0 && flags == 0))
          return Bad("input field out of range");
        input.ctrlBreak = flags == 1;
        for (std::uint8_t k = 0; k < keys; ++k) {
          const std::uint8_t kind = in.U8();
          const std::uint8_t value = in.U8();
          if (kind > 1) return Bad("no such kind of key");
          input.keys.push_back(kind == 1 ? platform::Keystroke::Extended(value)
                                         : platform::Keystroke::Character(value));
        }
        // Equal times pass; only a step back is refused.
        if (!inputs.inputs.empty() && input.time < inputs.inputs.back().time)
          return Bad("inputs out of order");
        // With completeTo 5000, an input at 5000 passes and one at 5001 does not. Final marks a
        // completion, not a moment of the game, so it is refused as a time even when completeTo is
        // Final.
        if (input.time > inputs.completeTo || input.time == Final) return Bad("input beyond its completion");
        inputs.inputs.push_back(std::move(input));
      }
      return {std::move(inputs)};
    }
    case MessageType::Hash: {
      const std::optional<Side> side = ReadSide(in);
      // Side::Right only holds the place until the side is checked; the braces read time, version
      // and hash in that order.
      PictureHash hash{Side::Right, in.U32(), in.U64(), in.U64()};
      if (!side) return Bad("no such side");
      hash.side = *side;
      return {hash};
    }
    case MessageType::Ping:
    case MessageType::Pong: {
      const std::optional<Side> side = ReadSide(in);
      const std::uint32_t id = in.U32();
      if (!side) return Bad("no such side");
      return {Ping{*side, id, type == MessageType::Pong}};
    }
    default:
      return Bad("not a message a client receives");
  }
}

}  // namespace

// Takes exactly 16 characters of the alphabet and converts nothing: capitals are refused, and so
// are l, o, 0 and 1, which it lacks.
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
    // Five bits may straddle two bytes, so two are joined before the shift. Letter 1 starts at bit
    // 5: with bytes E0 03 the pair is 0x3E0, and 0x3E0 >> 5 is 31, the letter 9. Letter 15 starts
    // at bit 75 and lies wholly in the last byte, which has no next one to join.
    const unsigned pair = bits[bit / 8] | (bit / 8 + 1 < bits.size() ? bits[bit / 8 + 1] << 8 : 0u);
    code.letters_[i] = Alphabet[(pair >> (bit % 8)) & 31];
  }
  return code;
}

bool TimedKeys::operator==(const TimedKeys& other) const {
  // Compares only what EncodeInputs sends of a key: the scan code of an extended one, the code of
  // any other. An input thus stays equal after a trip through the bytes.
  auto same = [](const platform::Keystroke& a, const platform::Keystroke& b) {
    return a.extended == b.extended && (a.extended ? a.scanCode == b.scanCode : a.code == b.code);
  };
  return time == other.time && ctrlBreak == other.ctrlBreak &&
         std::equal(keys.begin(), keys.end(), other.keys.begin(), other.keys.end(), same);
}

DecodeResult DecodeServerMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MaxMessageBytes) return Bad("message too long");
  if (bytes.size() < 2) return Bad("message too short");
  // Comes before the type and the fields, which another version may lay out differently. The flag
  // lets the caller tell this from bad data.
  if (bytes[0] != ProtocolVersion) return {std::nullopt, "another version of the protocol", true};
  Reader in(bytes.subspan(2));
  // Any byte may be cast here: a value without a name, or a type that DecodeBody has no case for,
  // ends in its default.
  DecodeResult result = DecodeBody(static_cast<MessageType>(bytes[1]), in);
  if (!result.message) return result;
  if (in.Short()) return Bad("message too short");
  if (!in.AtEnd()) return Bad("message too long for its type");
  return result;
}

Bytes EncodeCreate(const RoomCode& code) {
  Writer out(MessageType::Create);
  for (char letter : code.Text())
    out.U8(static_cast<std::uint8_t>(letter));
  return out.Done();
}

Bytes EncodeJoin(const RoomCode& code, const Token& token, JoinMode mode) {
  Writer out(MessageType::Join);
  for (char letter : code.Text())
    out.U8(static_cast<std::uint8_t>(letter));
  return out.Array(token).U8(static_cast<std::uint8_t>(mode)).Done();
}

Bytes EncodeStart(const Start& start) {
  // The side byte is 0, Side::Right, the one side DecodeBody takes a Start from.
  return Writer(MessageType::Start).U8(0).U32(start.clock).U16(start.delay).Done();
}

// The counts go out as single bytes, so the caller has to keep to the limits. A full message fits
// well: 8 bytes, then 32 inputs of 6 + 16 * 2 = 38 bytes, make 1224 of the 2048 allowed.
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
  return out.Done();
}

Bytes EncodeHash(const PictureHash& hash) {
  return Writer(MessageType::Hash)
      .U8(static_cast<std::uint8_t>(hash.side))
      .U32(hash.time)
      .U64(hash.version)
      .U64(hash.hash)
      .Done();
}

// The type byte alone tells a reply from a question; the fields are the same.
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
  // The decoder refuses flags above 1, so they are written as exactly 0 or 1.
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

// Just the two header bytes; one byte more would be refused as too long for its type.
Bytes EncodeCaughtUp() {
  return Writer(MessageType::CaughtUp).Done();
}

}  // namespace online
