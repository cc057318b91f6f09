// The relay's decoder against the shared table of example messages (protocol-examples.json,
// which the clients' decoder is tested against too): every message the relay reads gives the
// table's fields, or is refused with the table's reason, in the clients' words; what the
// relay and the tests' clients write is the table's bytes.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const protocol = require('../../online/server/protocol');
const {rows} = require('./protocol-examples.json');

const bytesOf = (row) => Buffer.from(row.hex.replace(/ /g, ''), 'hex');
const relayReads = rows.filter((row) => row.readers.includes('relay'));

// The table's fields of a good message as the relay's decoder gives them.
function expected({type, ...fields}) {
  const message = {type: protocol.Type[type]};
  switch (type) {
    case 'Join':
      return {...message, code: fields.code, token: Buffer.from(fields.token, 'hex'), mode: fields.mode};
    case 'Start':
      return {...message, side: protocol.Side.Right, clock: fields.clock, delay: fields.delay};
    case 'Inputs':
      return {
        ...message, side: fields.side, completeTo: fields.completeTo,
        times: fields.inputs.map((input) => input.time),
        keys: fields.inputs.reduce((sum, input) => sum + input.keys.length + (input.ctrlBreak ? 1 : 0), 0),
        checkpoints: fields.checkpoints.length,
      };
    default:
      return {...message, ...fields};
  }
}

test('every message the relay reads decodes as the table says, or is refused with its reason', () => {
  assert.ok(relayReads.length > 50);
  for (const row of relayReads) {
    if (row.reason !== undefined) {
      assert.throws(() => protocol.decodeClientMessage(bytesOf(row)), (error) => {
        assert.ok(error instanceof protocol.ProtocolError, row.name);
        assert.equal(error.message, row.reason, row.name);
        assert.equal(error.otherVersion, row.otherVersion === true, row.name);
        return true;
      }, row.name);
    } else {
      assert.deepEqual(protocol.decodeClientMessage(bytesOf(row)), expected(row.message), row.name);
    }
  }
});

test('what the tests\' clients write is the table\'s bytes', () => {
  const {client} = protocol;
  let written = 0;
  for (const row of rows.filter((r) => r.from === 'client' && r.message)) {
    const m = row.message;
    const bytes = {
      Create: () => client.create(m.code),
      Join: () => client.join(m.code, Buffer.from(m.token, 'hex'), m.mode),
      Start: () => client.start(m.clock, m.delay),
      Inputs: () => client.inputs(m.side, m.completeTo, m.inputs.map((input) => ({
        time: input.time, ctrlBreak: input.ctrlBreak,
        keys: input.keys.map(([kind, value]) => ({extended: kind === 1, value})),
      })), m.checkpoints.map((c) => ({time: c.time, version: BigInt(c.version), hash: BigInt(c.hash)}))),
      Ping: () => client.ping(m.side, m.id),
      Pong: () => client.pong(m.side, m.id),
      Leave: () => client.leave(m.reason),
      Queue: () => client.queue(),
      Cancel: () => client.cancel(),
    }[m.type]();
    assert.deepEqual(bytes, bytesOf(row), row.name);
    ++written;
  }
  assert.ok(written > 10);
});

test('what the relay writes is the table\'s bytes', () => {
  let written = 0;
  for (const row of rows.filter((r) => r.from === 'relay' && r.message)) {
    const m = row.message;
    const bytes = {
      Welcome: () => protocol.encodeWelcome({...m, token: Buffer.from(m.token, 'hex')}),
      Peer: () => protocol.encodePeer(m.side, m.state),
      Ended: () => protocol.encodeEnded(m.reason, m.side),
      CaughtUp: () => protocol.encodeCaughtUp(),
      Queued: () => protocol.encodeQueued(),
      Paired: () => protocol.encodePaired(m.code, m.role),
    }[m.type]();
    assert.deepEqual(bytes, bytesOf(row), row.name);
    // The page reads the queue's messages itself (online/web/js/online-start.js); the tests read them back so.
    if (row.readers.includes('page')) {
      assert.deepEqual(protocol.decodeServerMessage(bytes), {...m, type: protocol.Type[m.type]}, row.name);
    }
    ++written;
  }
  assert.equal(written, 7);
});

test('a room code is drawn from 80 random bits as the clients draw it', () => {
  // The same bits as tests/OnlineProtocolTest.cpp.
  assert.equal(protocol.codeFromRandomBits(Buffer.alloc(10)), 'aaaaaaaaaaaaaaaa');
  assert.equal(protocol.codeFromRandomBits(Buffer.alloc(10, 0xff)), '9999999999999999');
  assert.equal(protocol.codeFromRandomBits(Buffer.from([0x41, 0x0c, 0x52, 0xcc, 0x41, 0x41, 0x0c, 0x52, 0xcc, 0x41])),
               'bcdefghibcdefghi');
  assert.ok(protocol.isCode(protocol.randomCode()));
});
