// The relay's side of the protocol: the bytes it writes and reads are the clients' (the same
// bytes as tests/OnlineProtocolTest.cpp).
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const protocol = require('../../online/server/protocol');

const code = 'abcdefghijk23456';

test('the relay writes Welcome, Peer, Ended and CaughtUp as the clients read them', () => {
  const welcome = protocol.encodeWelcome({code, role: 1, token: Buffer.alloc(16, 0xab), peerPresent: true,
                                         started: false, rightComplete: 10, leftComplete: 256});
  assert.deepEqual([...welcome], [1, 16, ...Buffer.from(code), 1, ...Buffer.alloc(16, 0xab), 1, 0, 10, 0, 0, 0, 0, 1, 0, 0]);
  assert.deepEqual([...protocol.encodePeer(0, 1)], [1, 17, 0, 1]);
  assert.deepEqual([...protocol.encodeEnded(2, 1)], [1, 18, 2, 1]);
  assert.deepEqual([...protocol.encodeCaughtUp()], [1, 19]);
});

test('the relay reads what the clients write', () => {
  const inputs = protocol.decodeClientMessage(Buffer.from([1, 4, 1, 4, 3, 2, 1, 1, 2, 1, 0, 0, 1, 2, 0, 119, 1, 72]));
  assert.deepEqual([inputs.type, inputs.side, inputs.completeTo, inputs.times], [4, 1, 0x01020304, [0x0102]]);
  const start = protocol.decodeClientMessage(Buffer.from([1, 3, 0, 0x00, 0x2e, 0x93, 0x02, 70, 0]));
  assert.deepEqual([start.clock, start.delay], [43_200_000, 70]);
  const hash = protocol.decodeClientMessage(Buffer.from([1, 5, 0, 100, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8]));
  assert.deepEqual([hash.time, hash.version, hash.hash], [100, 2n, 0x0807060504030201n]);
  assert.deepEqual([...protocol.client.inputs(1, 0x01020304, [{time: 0x0102, ctrlBreak: true,
    keys: [{extended: false, value: 119}, {extended: true, value: 72}]}])],
  [1, 4, 1, 4, 3, 2, 1, 1, 2, 1, 0, 0, 1, 2, 0, 119, 1, 72]);
});

test('bad client messages are refused', () => {
  const bad = [[], [1], [2, 1], [1, 99], [1, 1, 0], [1, 8, 4], [1, 3, 0, 0, 0, 0, 0, 0, 0],
    [1, 2, ...Buffer.from('abcdefghijkl3456'), ...Buffer.alloc(16), 0]];
  for (const bytes of bad) {
    assert.throws(() => protocol.decodeClientMessage(Buffer.from(bytes)), protocol.ProtocolError, JSON.stringify(bytes));
  }
});
