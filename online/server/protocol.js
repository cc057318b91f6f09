// The online messages (online/Protocol.md gives the layout): reading what a client sends,
// with every field checked against its bounds, and writing what the relay sends. The
// clients' decoder is C++ (online/Protocol.cpp); the relay reads only what it must check.
'use strict';

const Version = 2;
// No message of this protocol is longer: the longest, a full batch of inputs with its
// checkpoints, takes 1305.
const MaxMessageBytes = 2048;
const CodeLength = 16;
const TokenLength = 16;
// 32 letters: 5 bits each, 80 bits a code; written once for all of online play's JavaScript.
const {RoomLetters: CodeAlphabet, roomCodeFromBits: codeFromRandomBits} = require('./room-code.js');
const MaxInputsPerMessage = 32;
const MaxKeysPerInput = 16;
const MaxCheckpointsPerMessage = 4;
// What a person can type (the relay checks each side's keys and Ctrl-Breaks against it, as
// each client's lockstep checks the other side's): a bucket over game time that starts full,
// holds at most KeyBudgetMost and gains KeyBudgetPerSecond per second of game time.
const KeyBudgetMost = 64;
const KeyBudgetPerSecond = 32;
const Final = 0xffffffff;  // completeTo of a side that will send no more keys (its game ended)
const MaxDelay = 1000;      // the longest input delay, ms
const DayMilliseconds = 24 * 3600 * 1000;

const Type = {
  Create: 1, Join: 2, Start: 3, Inputs: 4, Ping: 6, Pong: 7, Leave: 8, Queue: 9, Cancel: 10,
  Welcome: 16, Peer: 17, Ended: 18, CaughtUp: 19, Queued: 20, Paired: 21,
};
const Side = {Right: 0, Left: 1};
const Role = {Right: 0, Left: 1, Watcher: 2};
const JoinMode = {PlayOrWatch: 0, Watch: 1};
const PeerState = {Joined: 0, Lost: 1, Back: 2};
const LeaveReason = {Left: 0, PicturesDiffer: 1, BadData: 2, GameOver: 3};
const EndReason = {
  Left: 1, StayedAway: 2, PicturesDiffer: 3, BadData: 4, GameOver: 5, NoSuchRoom: 6, OldVersion: 7, Full: 8,
  Closing: 9, TooLong: 10, CodeTaken: 11, QueueWaitOver: 12, NotQueued: 13,
};
// Paired: the one who waited longer opens the room (the right side), the other joins it.
const PairedRole = {Creator: 0, Guest: 1};
const NoSide = 255;

// What is wrong with a message, in the words of the clients' decoder (online/Protocol.cpp;
// tests/online/protocol-examples.json); otherVersion: the message is of another version.
class ProtocolError extends Error {
  constructor(message, otherVersion = false) {
    super(message);
    this.otherVersion = otherVersion;
  }
}

// Reads fields in order, each within the message.
class Reader {
  constructor(bytes) {
    this.bytes = bytes;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.at = 0;
  }
  need(count) {
    if (this.at + count > this.bytes.length) throw new ProtocolError('message too short');
  }
  u8() { this.need(1); return this.view.getUint8(this.at++); }
  u16() { this.need(2); const v = this.view.getUint16(this.at, true); this.at += 2; return v; }
  u32() { this.need(4); const v = this.view.getUint32(this.at, true); this.at += 4; return v; }
  u64() { this.need(8); const v = this.view.getBigUint64(this.at, true); this.at += 8; return v; }
  take(count) { this.need(count); const v = this.bytes.subarray(this.at, this.at + count); this.at += count; return v; }
  end() { if (this.at !== this.bytes.length) throw new ProtocolError('message too long for its type'); }
}

function isCode(text) {
  return text.length === CodeLength && [...text].every((c) => CodeAlphabet.includes(c));
}

function readCode(reader) {
  const code = Buffer.from(reader.take(CodeLength)).toString('latin1');
  if (!isCode(code)) throw new ProtocolError('not a room code');
  return code;
}

function readSide(reader) {
  const side = reader.u8();
  if (side !== Side.Right && side !== Side.Left) throw new ProtocolError('no such side');
  return side;
}

// Inputs: the times of its inputs, how many keys and Ctrl-Breaks it brings, how many
// checkpoints; read in the clients' decoder's order, which stops at the same first fault.
function readInputs(reader, message) {
  message.side = readSide(reader);
  message.completeTo = reader.u32();
  const count = reader.u8();
  if (count > MaxInputsPerMessage) throw new ProtocolError('too many inputs');
  message.times = [];
  message.keys = 0;
  for (let i = 0; i < count; ++i) {
    const time = reader.u32();
    if (i > 0 && time < message.times[i - 1]) throw new ProtocolError('inputs out of order');
    if (time > message.completeTo || time === Final) throw new ProtocolError('input beyond its completion');
    const flags = reader.u8();
    if (flags > 1) throw new ProtocolError('input flags');
    const keys = reader.u8();
    if (keys > MaxKeysPerInput) throw new ProtocolError('too many keys');
    if (keys === 0 && flags === 0) throw new ProtocolError('an input of no keys');
    for (let k = 0; k < keys; ++k) {
      if (reader.u8() > 1) throw new ProtocolError('no such kind of key');
      reader.u8();
    }
    message.times.push(time);
    message.keys += keys + flags;
  }
  message.checkpoints = reader.u8();
  if (message.checkpoints > MaxCheckpointsPerMessage) throw new ProtocolError('too many checkpoints');
  let previous = -1;
  for (let i = 0; i < message.checkpoints; ++i) {
    const time = reader.u32();
    if (time <= previous) throw new ProtocolError('checkpoints out of order');
    previous = time;
    reader.take(16);  // the frame buffer's version and the picture's hash, for the other player
  }
}

// A message from a client, or a ProtocolError saying what is wrong with it.
function decodeClientMessage(bytes) {
  if (bytes.length > MaxMessageBytes) throw new ProtocolError('message too long');
  const reader = new Reader(bytes);
  if (reader.u8() !== Version) throw new ProtocolError('another version of the protocol', true);
  const type = reader.u8();
  const message = {type};
  switch (type) {
    case Type.Create:
      message.code = readCode(reader);
      break;
    case Type.Join: {
      message.code = readCode(reader);
      message.token = Buffer.from(reader.take(TokenLength));
      message.mode = reader.u8();
      if (message.mode !== JoinMode.PlayOrWatch && message.mode !== JoinMode.Watch) {
        throw new ProtocolError('no such join mode');
      }
      break;
    }
    case Type.Start:
      message.side = readSide(reader);
      if (message.side !== Side.Right) throw new ProtocolError('a start not of the right side');
      message.clock = reader.u32();
      if (message.clock >= DayMilliseconds) throw new ProtocolError('clock past midnight');
      message.delay = reader.u16();
      if (message.delay < 1 || message.delay > MaxDelay) throw new ProtocolError('delay out of range');
      break;
    case Type.Inputs:
      readInputs(reader, message);
      break;
    case Type.Ping:
    case Type.Pong:
      message.side = readSide(reader);
      message.id = reader.u32();
      break;
    case Type.Leave:
      message.reason = reader.u8();
      if (message.reason > LeaveReason.GameOver) throw new ProtocolError('no such leave reason');
      break;
    case Type.Queue:
    case Type.Cancel:
      break;
    case Type.Welcome:
    case Type.Peer:
    case Type.Ended:
    case Type.CaughtUp:
    case Type.Queued:
    case Type.Paired:
      throw new ProtocolError('not a message the relay receives');
    default:
      throw new ProtocolError('unknown type');
  }
  reader.end();
  return message;
}

function header(type, length) {
  const bytes = Buffer.alloc(2 + length);
  bytes[0] = Version;
  bytes[1] = type;
  return bytes;
}

function encodeWelcome({code, role, token, peerPresent, started, rightComplete, leftComplete}) {
  const bytes = header(Type.Welcome, CodeLength + 1 + TokenLength + 2 + 8);
  bytes.write(code, 2, 'latin1');
  bytes[18] = role;
  if (token) token.copy(bytes, 19);
  bytes[35] = peerPresent ? 1 : 0;
  bytes[36] = started ? 1 : 0;
  bytes.writeUInt32LE(rightComplete, 37);
  bytes.writeUInt32LE(leftComplete, 41);
  return bytes;
}

function encodePeer(side, state) {
  const bytes = header(Type.Peer, 2);
  bytes[2] = side;
  bytes[3] = state;
  return bytes;
}

function encodeEnded(reason, side = NoSide) {
  const bytes = header(Type.Ended, 2);
  bytes[2] = reason;
  bytes[3] = side;
  return bytes;
}

const encodeCaughtUp = () => header(Type.CaughtUp, 0);
const encodeQueued = () => header(Type.Queued, 0);

function encodePaired(code, role) {
  const bytes = header(Type.Paired, CodeLength + 1);
  bytes.write(code, 2, 'latin1');
  bytes[2 + CodeLength] = role;
  return bytes;
}

// A new room's code, as a client draws it.
const randomCode = () => codeFromRandomBits(require('node:crypto').randomBytes(10));

// What clients send, for the tests and the simulated players of the benchmark.
const client = {
  create(code = randomCode()) {
    const bytes = header(Type.Create, CodeLength);
    bytes.write(code, 2, 'latin1');
    return bytes;
  },
  join(code, token = null, mode = JoinMode.PlayOrWatch) {
    const bytes = header(Type.Join, CodeLength + TokenLength + 1);
    bytes.write(code, 2, 'latin1');
    if (token) Buffer.from(token).copy(bytes, 2 + CodeLength);
    bytes[2 + CodeLength + TokenLength] = mode;
    return bytes;
  },
  start(clock, delay) {
    const bytes = header(Type.Start, 7);
    bytes[2] = Side.Right;
    bytes.writeUInt32LE(clock, 3);
    bytes.writeUInt16LE(delay, 7);
    return bytes;
  },
  // inputs: [{time, ctrlBreak, keys: [{extended, value}]}]; checkpoints: [{time, version, hash}]
  inputs(side, completeTo, inputs = [], checkpoints = []) {
    const bytes = header(Type.Inputs, 7 + inputs.reduce((sum, input) => sum + 6 + 2 * input.keys.length, 0) +
                                      20 * checkpoints.length);
    bytes[2] = side;
    bytes.writeUInt32LE(completeTo, 3);
    bytes[7] = inputs.length;
    let at = 8;
    for (const input of inputs) {
      bytes.writeUInt32LE(input.time, at);
      bytes[at + 4] = input.ctrlBreak ? 1 : 0;
      bytes[at + 5] = input.keys.length;
      at += 6;
      for (const key of input.keys) {
        bytes[at++] = key.extended ? 1 : 0;
        bytes[at++] = key.value;
      }
    }
    bytes[at++] = checkpoints.length;
    for (const checkpoint of checkpoints) {
      bytes.writeUInt32LE(checkpoint.time, at);
      bytes.writeBigUInt64LE(BigInt(checkpoint.version), at + 4);
      bytes.writeBigUInt64LE(BigInt(checkpoint.hash), at + 12);
      at += 20;
    }
    return bytes;
  },
  ping(side, id) {
    const bytes = header(Type.Ping, 5);
    bytes[2] = side;
    bytes.writeUInt32LE(id, 3);
    return bytes;
  },
  pong(side, id) {
    const bytes = client.ping(side, id);
    bytes[1] = Type.Pong;
    return bytes;
  },
  leave(reason = LeaveReason.Left) {
    const bytes = header(Type.Leave, 1);
    bytes[2] = reason;
    return bytes;
  },
  queue: () => header(Type.Queue, 0),
  cancel: () => header(Type.Cancel, 0),
};

// What the relay sends, read back (tests, the benchmark's players).
function decodeServerMessage(bytes) {
  const reader = new Reader(bytes);
  if (reader.u8() !== Version) throw new ProtocolError('another version of the protocol', true);
  const type = reader.u8();
  switch (type) {
    case Type.Welcome: {
      const code = Buffer.from(reader.take(CodeLength)).toString('latin1');
      const role = reader.u8();
      const token = Buffer.from(reader.take(TokenLength));
      const peerPresent = reader.u8() === 1;
      const started = reader.u8() === 1;
      return {type, code, role, token, peerPresent, started, rightComplete: reader.u32(), leftComplete: reader.u32()};
    }
    case Type.Peer: return {type, side: reader.u8(), state: reader.u8()};
    case Type.Ended: return {type, reason: reader.u8(), side: reader.u8()};
    case Type.CaughtUp: return {type};
    case Type.Queued: return {type};
    case Type.Paired: return {type, code: Buffer.from(reader.take(CodeLength)).toString('latin1'), role: reader.u8()};
    default: return {...decodeClientMessage(bytes), forwarded: true};
  }
}

module.exports = {
  Version, MaxMessageBytes, CodeLength, TokenLength, CodeAlphabet, MaxInputsPerMessage, MaxKeysPerInput,
  MaxCheckpointsPerMessage, KeyBudgetMost, KeyBudgetPerSecond, Final, MaxDelay, Type, Side, Role, JoinMode, PeerState,
  LeaveReason, EndReason, PairedRole, NoSide, ProtocolError, isCode, codeFromRandomBits, randomCode, decodeClientMessage,
  decodeServerMessage, encodeWelcome, encodePeer, encodeEnded, encodeCaughtUp, encodeQueued, encodePaired, client,
};
