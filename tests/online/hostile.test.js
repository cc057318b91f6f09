// Hostile peers against the relay over real connections: each bad message ends the room of
// the one who sent it, and only that room, while an honest room beside it plays on; a
// watcher that sends is closed alone; random messages from many connections never stop it.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const {test, before, after} = require('node:test');
const {startRelay, Client, startedRoom, protocol} = require('./relay-client');

const {Type, Side, EndReason, client} = protocol;
const key = (value) => ({extended: false, value});

let relay;
let honest;
let honestComplete = 0;
before(async () => {
  relay = await startRelay({messagesPerSecond: 100, messageBurst: 200});
  honest = await startedRoom(relay.url);
});
after(() => relay.close());

// The honest room still forwards, both ways.
async function honestRoomPlaysOn() {
  honestComplete += 10;
  honest.right.send(client.inputs(Side.Right, honestComplete, [{time: honestComplete, keys: [key(13)]}]));
  assert.equal((await honest.left.next(Type.Inputs)).completeTo, honestComplete);
  honest.left.send(client.inputs(Side.Left, honestComplete));
  assert.equal((await honest.right.next(Type.Inputs)).completeTo, honestComplete);
}

function withVersion(bytes, version) {
  const copy = Buffer.from(bytes);
  copy[0] = version;
  return copy;
}

// What the left player of a fresh room sends, after its room started.
const badMessages = [
  {what: 'random bytes', bytes: () => crypto.randomBytes(40)},
  {what: 'a text frame', bytes: () => 'hello', text: true},
  {what: 'a message longer than any of the protocol', bytes: () => Buffer.alloc(3000, 1)},
  {what: 'a message of another version', bytes: () => withVersion(client.inputs(Side.Left, 10), 1)},
  {what: 'an unknown type', bytes: () => Buffer.from([protocol.Version, 99])},
  {what: 'a message cut short', bytes: () => client.inputs(Side.Left, 10, [{time: 5, keys: [key(1)]}]).subarray(0, 10)},
  {what: 'a message with bytes to spare', bytes: () => Buffer.concat([client.inputs(Side.Left, 10), Buffer.alloc(1)])},
  {what: 'a start from the guest', bytes: () => client.start(0, 50)},
  {what: 'the other side\'s keys', bytes: () => client.inputs(Side.Right, 10)},
  {what: 'keys out of order', bytes: () => client.inputs(Side.Left, 20, [{time: 9, keys: [key(1)]}, {time: 8, keys: [key(1)]}])},
  {what: 'keys beyond their own completion', bytes: () => client.inputs(Side.Left, 20, [{time: 21, keys: [key(1)]}])},
  {what: 'keys claimed complete far ahead', bytes: () => client.inputs(Side.Left, 3_600_000)},
  {what: 'an input of no keys', bytes: () => client.inputs(Side.Left, 20, [{time: 9, keys: []}])},
  {what: 'a key of no kind', bytes: () => { const b = client.inputs(Side.Left, 20, [{time: 9, keys: [key(1)]}]); b[14] = 5; return b; }},
  {what: 'a Join once seated', bytes: (room) => client.join(room.code)},
  {what: 'a picture hash of the first version (type 5)', bytes: () => Buffer.from([protocol.Version, 5, 1, ...Buffer.alloc(20)])},
  {what: 'checkpoints out of order', bytes: () => client.inputs(Side.Left, 10, [], [{time: 200, version: 1, hash: 1}, {time: 100, version: 1, hash: 1}])},
  {what: 'an unknown reason to leave', bytes: () => Buffer.from([protocol.Version, Type.Leave, 9])},
];
// Sent after a first, good message.
const badSequels = [
  {what: 'keys in the past', first: client.inputs(Side.Left, 100), then: client.inputs(Side.Left, 200, [{time: 50, keys: [key(1)]}])},
  {what: 'keys at a time already complete', first: client.inputs(Side.Left, 100), then: client.inputs(Side.Left, 200, [{time: 100, keys: [key(1)]}])},
  {what: 'a completion going back', first: client.inputs(Side.Left, 100), then: client.inputs(Side.Left, 90)},
  {what: 'keys after the final word', first: client.inputs(Side.Left, protocol.Final), then: client.inputs(Side.Left, protocol.Final)},
];

for (const bad of [...badMessages, ...badSequels]) {
  test(`a player sending ${bad.what} ends its own room only`, async () => {
    const room = await startedRoom(relay.url);
    if (bad.first) {
      room.left.send(bad.first);
      await room.right.next(Type.Inputs);
    }
    room.left.socket.send(bad.then || bad.bytes(room), {binary: !bad.text});
    const ended = await room.right.endedWith();
    assert.deepEqual([ended.reason, ended.side], [EndReason.BadData, Side.Left]);
    // The sender is closed too (told why, unless its frame was too broken to answer).
    await room.left.closed;
    assert.equal(relay.relay.rooms.has(room.code), false);
    await honestRoomPlaysOn();
  });
}

test('a creator that starts twice, or before a guest came, ends its room', async () => {
  const room = await startedRoom(relay.url);
  room.right.send(client.start(0, 50));
  assert.equal((await room.left.endedWith()).reason, EndReason.BadData);
  const alone = await Client.open(relay.url);
  alone.send(client.create());
  await alone.next(Type.Welcome);
  alone.send(client.start(0, 50));
  assert.equal((await alone.endedWith()).reason, EndReason.BadData);
});

test('a flood of messages ends the flooder\'s room; the relay serves on', async () => {
  const room = await startedRoom(relay.url);
  for (let i = 0; i < 1000; ++i) room.left.send(client.ping(Side.Left, i));
  const ended = await room.right.endedWith();
  assert.deepEqual([ended.reason, ended.side], [EndReason.BadData, Side.Left]);
  await honestRoomPlaysOn();
});

test('a watcher that sends keys is closed alone; the players play on', async () => {
  const watcher = await Client.open(relay.url);
  watcher.send(client.join(honest.code));
  await watcher.next(Type.CaughtUp);
  watcher.send(client.inputs(Side.Left, honestComplete + 5, [{time: honestComplete + 5, keys: [key(119)]}]));
  assert.equal((await watcher.endedWith()).reason, EndReason.BadData);
  await honestRoomPlaysOn();
  assert.equal(honest.right.received.length + honest.left.received.length, 0, 'the players heard nothing of it');
});

test('a first message of another version of the protocol is told so, whichever version', async () => {
  for (const version of [protocol.Version - 1, protocol.Version + 1, 0, 255]) {
    for (const first of [client.create(), client.join(honest.code)]) {
      const other = await Client.open(relay.url);
      other.send(withVersion(first, version));
      const ended = await other.endedWith();
      assert.deepEqual([ended.reason, ended.side], [EndReason.OldVersion, protocol.NoSide], `version ${version}`);
    }
  }
  await honestRoomPlaysOn();
});

test('a connection that neither creates nor joins is closed', async () => {
  const idle = await startRelay({helloMs: 200});
  const silent = await Client.open(idle.url);
  assert.equal(await silent.closed, 1000);
  idle.close();
});

// Messages of every type, most of them broken somewhere: valid ones bent at a random byte,
// cut, or random bytes alone.
function randomMessage(code) {
  const good = [
    client.create(code), client.create(), client.join(code), client.join(code, crypto.randomBytes(16)), client.start(5, 60),
    client.inputs(crypto.randomInt(2), crypto.randomInt(5000), [{time: crypto.randomInt(5000), keys: [key(13)]}]),
    client.inputs(crypto.randomInt(2), crypto.randomInt(5000), [], [{time: 100, version: 3, hash: 4}]), client.ping(crypto.randomInt(2), 1), client.leave(crypto.randomInt(4)),
  ];
  const message = Buffer.from(good[crypto.randomInt(good.length)]);
  switch (crypto.randomInt(4)) {
    case 0: return message;
    case 1: message[crypto.randomInt(message.length)] = crypto.randomInt(256); return message;
    case 2: return message.subarray(0, crypto.randomInt(message.length));
    default: return crypto.randomBytes(crypto.randomInt(1, 64));
  }
}

test('random messages from many connections, in rooms and out, never stop the relay', async () => {
  const room = await startedRoom(relay.url);
  for (let round = 0; round < 20; ++round) {
    const clients = await Promise.all(Array.from({length: 10}, () => Client.open(relay.url)));
    for (const c of clients) {
      for (let i = 0; i < 30; ++i) c.send(randomMessage(crypto.randomInt(2) ? room.code : honest.code));
    }
    await honestRoomPlaysOn();
    for (const c of clients) c.terminate();
  }
  // The relay holds no more rooms than the honest one, the one attacked (if its players
  // were not displaced) and the rooms the random connections made, which end once they leave.
  await new Promise((resolve) => setTimeout(resolve, relay.relay.options.reconnectMs + 300));
  assert.ok(relay.relay.rooms.size <= 2, `rooms left: ${relay.relay.rooms.size}`);
  await honestRoomPlaysOn();
});

// The last resort: a fault of the relay's own code (here made to throw) while it handles a
// room's message, or in a room's timer, ends that room only; the relay logs it and serves on.
test('a fault of the relay\'s own in one room ends that room only', async () => {
  const lines = [];
  const faulty = await startRelay({log: (line) => lines.push(line), reconnectMs: 100});
  try {
    const other = await startedRoom(faulty.url);
    const inMessage = await startedRoom(faulty.url);
    faulty.relay.rooms.get(inMessage.code).fromPlayer = () => { throw new Error('planted in a message'); };
    inMessage.left.send(client.inputs(Side.Left, 10));
    for (const player of [inMessage.right, inMessage.left]) {
      const ended = await player.endedWith();
      assert.deepEqual([ended.reason, ended.side], [EndReason.Closing, protocol.NoSide]);
    }
    assert.equal(faulty.relay.rooms.has(inMessage.code), false);

    const inTimer = await startedRoom(faulty.url);
    const room = faulty.relay.rooms.get(inTimer.code);
    room.end = () => { throw new Error('planted in a timer'); };
    inTimer.left.terminate();  // the seat's timer ends the room 100 ms later, and throws
    await inTimer.right.closed;
    assert.equal(faulty.relay.rooms.has(inTimer.code), false);
    assert.ok(lines.some((line) => line.includes('planted in a message')) && lines.some((line) => line.includes('planted in a timer')),
              lines.join('\n'));

    other.right.send(client.inputs(Side.Right, 20, [{time: 20, keys: [key(13)]}]));
    assert.equal((await other.left.next(Type.Inputs)).completeTo, 20);
    other.right.close();
    other.left.close();
  } finally {
    faulty.close();
  }
});
