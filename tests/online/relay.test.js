// The relay over real connections on 127.0.0.1: rooms, seats and watchers, what is
// forwarded to whom, the timeline kept for a player who comes back and for a watcher, and
// the ends of a room.
'use strict';

const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const {startRelay, startRelayProgram, Client, startedRoom, protocol} = require('./relay-client');

const {Type, Side, Role, PeerState, EndReason, LeaveReason, client} = protocol;
const key = (value, extended = false) => ({extended, value});

let relay;
before(async () => { relay = await startRelay(); });
after(() => relay.close());

test('a room: the creator takes the right side, the guest the left, a third comer watches', async () => {
  const right = await Client.open(relay.url);
  right.send(client.create());
  const created = await right.next(Type.Welcome);
  assert.equal(created.role, Role.Right);
  assert.ok(protocol.isCode(created.code), created.code);
  assert.notDeepEqual([...created.token], new Array(16).fill(0));
  assert.equal(created.peerPresent, false);

  const left = await Client.open(relay.url);
  left.send(client.join(created.code));
  const joined = await left.next(Type.Welcome);
  assert.deepEqual([joined.role, joined.code, joined.peerPresent], [Role.Left, created.code, true]);
  assert.notDeepEqual(joined.token, created.token);
  assert.deepEqual(await right.next(Type.Peer), {type: Type.Peer, side: Side.Left, state: PeerState.Joined,
                                                 bytes: protocol.encodePeer(Side.Left, PeerState.Joined)});

  // A third player, with or without a made-up token, only watches.
  for (const token of [null, Buffer.alloc(16, 7)]) {
    const third = await Client.open(relay.url);
    third.send(client.join(created.code, token));
    const welcome = await third.next(Type.Welcome);
    assert.equal(welcome.role, Role.Watcher);
    assert.deepEqual([...welcome.token], new Array(16).fill(0));
    await third.next(Type.CaughtUp);
    third.close();
  }
  right.close();
  left.close();
});

test('a client of another version is told so before it is in a room', async () => {
  for (const version of [1, 3]) {
    const old = await Client.open(relay.url);
    const create = client.create();
    create[0] = version;
    old.send(create);
    assert.equal((await old.endedWith()).reason, EndReason.OldVersion, `version ${version}`);
  }
});

test('a code in use is not created again, and an unknown code is no room', async () => {
  const first = await Client.open(relay.url);
  const code = protocol.randomCode();
  first.send(client.create(code));
  assert.equal((await first.next(Type.Welcome)).code, code);
  const second = await Client.open(relay.url);
  second.send(client.create(code));
  assert.equal((await second.endedWith()).reason, EndReason.CodeTaken);
  first.close();
  const stranger = await Client.open(relay.url);
  stranger.send(client.join('abcdefghijkmnpqr'));
  assert.equal((await stranger.endedWith()).reason, EndReason.NoSuchRoom);
});

test('the start, inputs with their checkpoints and pings go to the other player; watchers get the timeline', async () => {
  const {right, left, code} = await startedRoom(relay.url, {delay: 70, clock: 1234});
  const watcher = await Client.open(relay.url);
  right.send(client.inputs(Side.Right, 75, [{time: 40, keys: [key(13)]}]));
  left.send(client.inputs(Side.Left, 72, [{time: 71, keys: [key(119), key(119)]}]));
  left.send(client.inputs(Side.Left, 90));
  // Not kept in the timeline (the side's latest completion is, sent at the end of a
  // catch-up); its checkpoint reaches the other player.
  left.send(client.inputs(Side.Left, 110, [], [{time: 100, version: 17, hash: 0x1234567890abcdefn}]));
  const fromRight = await left.next(Type.Inputs);
  assert.deepEqual([fromRight.side, fromRight.completeTo, fromRight.times], [Side.Right, 75, [40]]);
  assert.deepEqual((await right.next(Type.Inputs)).times, [71]);
  await right.next(Type.Inputs);
  const withCheckpoint = await right.next(Type.Inputs);
  assert.deepEqual([withCheckpoint.completeTo, withCheckpoint.checkpoints], [110, 1]);
  left.send(client.ping(Side.Left, 99));
  assert.equal((await right.next(Type.Ping)).id, 99);
  right.send(client.pong(Side.Right, 99));
  assert.equal((await left.next(Type.Pong)).id, 99);

  watcher.send(client.join(code, null, protocol.JoinMode.Watch));
  const welcome = await watcher.next(Type.Welcome);
  assert.deepEqual([welcome.role, welcome.started, welcome.rightComplete, welcome.leftComplete],
                   [Role.Watcher, true, 75, 110]);
  const start = await watcher.next(Type.Start);
  assert.deepEqual([start.clock, start.delay], [1234, 70]);
  const timeline = [];
  for (let i = 0; i < 3; ++i) timeline.push(await watcher.next(Type.Inputs));
  assert.deepEqual(timeline.map((m) => [m.side, m.completeTo, m.times]),
                   [[Side.Right, 75, [40]], [Side.Left, 72, [71]], [Side.Left, 110, []]]);
  await watcher.next(Type.CaughtUp);
  assert.equal(watcher.received.length, 0, 'no ping reaches a watcher');

  // Live from here on.
  right.send(client.inputs(Side.Right, 130));
  assert.equal((await watcher.next(Type.Inputs)).completeTo, 130);
  right.close();
  left.close();
  watcher.close();
});

test('a player whose connection drops is waited for, and comes back to the whole timeline', async () => {
  const {right, left, code, tokens} = await startedRoom(relay.url);
  right.send(client.inputs(Side.Right, 80, [{time: 30, keys: [key(13)]}]));
  await left.next(Type.Inputs);
  left.send(client.inputs(Side.Left, 85, [{time: 61, keys: [key(72, true)]}]));
  await right.next(Type.Inputs);

  left.terminate();
  assert.deepEqual(await right.next(Type.Peer), {type: Type.Peer, side: Side.Left, state: PeerState.Lost,
                                                 bytes: protocol.encodePeer(Side.Left, PeerState.Lost)});
  const back = await Client.open(relay.url);
  back.send(client.join(code, tokens[Side.Left]));
  const welcome = await back.next(Type.Welcome);
  assert.deepEqual([welcome.role, welcome.peerPresent, welcome.rightComplete, welcome.leftComplete],
                   [Role.Left, true, 80, 85]);
  assert.deepEqual(welcome.token, tokens[Side.Left]);
  await back.next(Type.Start);
  assert.deepEqual((await back.next(Type.Inputs)).times, [30]);
  assert.deepEqual((await back.next(Type.Inputs)).times, [61]);
  await back.next(Type.CaughtUp);
  assert.equal((await right.next(Type.Peer)).state, PeerState.Back);
  // It plays on from where its side stood.
  back.send(client.inputs(Side.Left, 95, [{time: 90, keys: [key(115)]}]));
  assert.deepEqual((await right.next(Type.Inputs)).times, [90]);
  right.close();
  back.close();
});

test('a second connection with a seat\'s token takes the seat over from the first', async () => {
  const {right, left, code, tokens} = await startedRoom(relay.url);
  const again = await Client.open(relay.url);
  again.send(client.join(code, tokens[Side.Right]));
  assert.equal((await again.next(Type.Welcome)).role, Role.Right);
  await right.closed;
  assert.equal((await left.next(Type.Peer)).state, PeerState.Back);
  again.send(client.inputs(Side.Right, 50));
  assert.equal((await left.next(Type.Inputs)).completeTo, 50);
  again.close();
  left.close();
});

// How a room ends: what the one who stays, and a watcher, are told.
const endings = [
  {what: 'the other player left', act: (room) => room.left.send(client.leave(LeaveReason.Left)),
   reason: EndReason.Left, side: Side.Left},
  {what: 'the other player stayed away', act: (room) => room.left.terminate(),
   reason: EndReason.StayedAway, side: Side.Left},
  {what: 'the pictures differ', act: (room) => room.left.send(client.leave(LeaveReason.PicturesDiffer)),
   reason: EndReason.PicturesDiffer, side: Side.Left},
  {what: 'the left side found the right side\'s data bad',
   act: (room) => room.left.send(client.leave(LeaveReason.BadData)), reason: EndReason.BadData, side: Side.Right},
];
for (const ending of endings) {
  test(`a room ends when ${ending.what}`, async () => {
    const room = await startedRoom(relay.url);
    const watcher = await Client.open(relay.url);
    watcher.send(client.join(room.code));
    await watcher.next(Type.CaughtUp);
    ending.act(room);
    for (const stayed of [room.right, watcher]) {
      const ended = await stayed.endedWith();
      assert.deepEqual([ended.reason, ended.side], [ending.reason, ending.side]);
    }
  });
}

test('a game over on both sides ends the room; the side behind finishes first', async () => {
  const {right, left, code} = await startedRoom(relay.url);
  const watcher = await Client.open(relay.url);
  watcher.send(client.join(code));
  await watcher.next(Type.CaughtUp);
  right.send(client.inputs(Side.Right, protocol.Final));
  right.send(client.leave(LeaveReason.GameOver));
  assert.equal((await left.next(Type.Inputs)).completeTo, protocol.Final);
  await right.closed;
  left.send(client.inputs(Side.Left, 300));
  assert.equal((await watcher.next(Type.Inputs)).completeTo, protocol.Final);
  assert.equal((await watcher.next(Type.Inputs)).completeTo, 300);
  left.send(client.leave(LeaveReason.GameOver));
  assert.equal((await watcher.endedWith()).reason, EndReason.GameOver);
});

test('a room that nobody is in ends after the time a seat is kept', async () => {
  const right = await Client.open(relay.url);
  right.send(client.create());
  const {code} = await right.next(Type.Welcome);
  right.terminate();
  await new Promise((resolve) => setTimeout(resolve, relay.relay.options.reconnectMs + 300));
  const late = await Client.open(relay.url);
  late.send(client.join(code));
  assert.equal((await late.endedWith()).reason, EndReason.NoSuchRoom);
  assert.equal(relay.relay.rooms.has(code), false);
});

test('the real program serves the relay and the site, and ends its rooms on SIGTERM', async (t) => {
  const path = require('node:path');
  const program = await startRelayProgram(['--site', path.resolve(__dirname)]);
  t.after(() => program.child.kill());
  const page = await fetch(`${program.base}/relay.test.js`);
  assert.equal(page.status, 200);
  assert.equal((await fetch(`${program.base}/../../online/server/main.js`)).status, 404);
  assert.equal((await fetch(`${program.base}/%2e%2e/relay.js`)).status, 404);
  const player = await Client.open(program.url);
  player.send(client.create());
  await player.next(Type.Welcome);
  const exited = program.close();
  assert.equal((await player.endedWith()).reason, EndReason.Closing);
  await exited;
});
