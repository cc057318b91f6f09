// What a room keeps and what its players may type: the timeline a catch-up sends (the Start
// and each message with keys, as sent, then each side's latest completion, then CaughtUp,
// then what happened meanwhile), the timeline's limit, and the key budget of each side over
// game time, against the in-process relay.
'use strict';

const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const {Timeout, startRelay, Client, startedRoom, protocol} = require('./relay-client');

const {Type, Side, EndReason, client} = protocol;
const keys = (count) => Array.from({length: count}, (_, i) => ({extended: false, value: 97 + (i % 26)}));

let relay;
const logged = [];
before(async () => {
  // Room for long timelines: no rate limit or claim ahead stops the test's players, and a
  // catch-up goes out in runs of a few messages.
  relay = await startRelay({messagesPerSecond: 1e6, messageBurst: 1e6, bytesPerSecond: 1e9, byteBurst: 1e9,
                            aheadSlackMs: 1e9, catchUpSliceBytes: 200, log: (line) => logged.push(line)});
});
after(() => relay.close());

// What reached a client, in order, as [type, side, completeTo, input count].
const order = (messages) => messages.map((m) => [m.type, m.side, m.completeTo, m.times && m.times.length]);

// Waits until a client holds `count` messages.
async function collect(client, count) {
  const until = performance.now() + Timeout;
  while (client.received.length < count) {
    if (performance.now() > until) assert.fail(`${client.received.length} messages of ${count} within ${Timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  return client.received.splice(0, count);
}

test('a watcher catching up on a long timeline gets it whole and in order, then what happened meanwhile', async () => {
  const room = await startedRoom(relay.url);
  const expected = [[Type.Start, 0, undefined, undefined]];
  let complete = 0;
  const runs = 600;
  for (let i = 0; i < runs; ++i) {
    complete += 30;
    // Every third message of the right side holds a key; the left side only says how far it is.
    if (i % 3 === 0) {
      room.right.send(client.inputs(Side.Right, complete, [{time: complete, keys: keys(1)}]));
      expected.push([Type.Inputs, Side.Right, complete, 1]);
    } else {
      room.right.send(client.inputs(Side.Right, complete));
    }
    room.left.send(client.inputs(Side.Left, complete + 5));
  }
  await collect(room.left, runs);
  await collect(room.right, runs);
  // The catch-up ends with each side's completion where its last kept message is behind it.
  expected.push([Type.Inputs, Side.Right, complete, 0], [Type.Inputs, Side.Left, complete + 5, 0], [Type.CaughtUp]);

  // The catch-up held after its first run, until the room has taken what comes meanwhile:
  // the guest's connection lost, a key and then a completion alone of the creator.
  const schedule = relay.relay.scheduleCatchUp;
  let held = false;
  relay.relay.scheduleCatchUp = () => { held = true; };
  const watcher = await Client.open(relay.url);
  watcher.send(client.join(room.code, null, protocol.JoinMode.Watch));
  await watcher.next(Type.Welcome);
  assert.ok(held, 'the catch-up went out in one run');
  room.left.terminate();
  room.right.send(client.inputs(Side.Right, complete + 30, [{time: complete + 30, keys: keys(2)}]));
  room.right.send(client.inputs(Side.Right, complete + 60));
  const seats = relay.relay.rooms.get(room.code).seats;
  while (seats[Side.Right].complete < complete + 60 || seats[Side.Left].connection) {
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  relay.relay.scheduleCatchUp = schedule;
  relay.relay.scheduleCatchUp();
  // The key reaches it through the timeline, the latest completions follow, and the lost
  // guest only after CaughtUp; the completion alone sent meanwhile is the creator's latest.
  expected.splice(-3, 3, [Type.Inputs, Side.Right, complete + 30, 1], [Type.Inputs, Side.Right, complete + 60, 0],
                  [Type.Inputs, Side.Left, complete + 5, 0], [Type.CaughtUp], [Type.Peer, Side.Left]);
  assert.deepEqual(order(await collect(watcher, expected.length)), expected.map((m) => [...m, undefined, undefined, undefined].slice(0, 4)));
  // Live from here on.
  room.right.send(client.inputs(Side.Right, complete + 90));
  assert.equal((await watcher.next(Type.Inputs)).completeTo, complete + 90);
  room.right.close();
  watcher.close();
});

// Messages of the guest's keys: [game time, keys, Ctrl-Break], each its own Inputs message
// complete to its time (16 keys an input, inputs of one time as many as it takes).
function typed(time, count, ctrlBreak = false) {
  if (Array.isArray(time)) return together(time);
  const inputs = [];
  for (let left = count; left > 0 || (inputs.length === 0 && ctrlBreak); left -= 16) {
    inputs.push({time, ctrlBreak: ctrlBreak && inputs.length === 0, keys: keys(Math.max(0, Math.min(16, left)))});
  }
  return client.inputs(Side.Left, time, inputs);
}
// One message of several inputs: [[time, keys], ...].
function together(inputs) {
  return client.inputs(Side.Left, inputs.at(-1)[0], inputs.map(([time, count]) => ({time, keys: keys(count)})));
}
const held = (from, seconds, perSecond) => Array.from({length: seconds * perSecond}, (_, i) => [from + Math.round(i * 1000 / perSecond) + 1, 1]);

// [what, the guest's messages, whether they are beyond what a person can type].
const budgets = [
  ['64 keys at once', [[1, 64]], false],
  ['65 keys at once', [[1, 65]], true],
  ['64 keys at once, 32 more a second of game time later', [[1, 64], [1001, 32]], false],
  ['64 keys at once, 33 more a second of game time later', [[1, 64], [1001, 33]], true],
  ['63 keys and a Ctrl-Break at once', [[1, 63, true]], false],
  ['64 keys and a Ctrl-Break at once', [[1, 64, true]], true],
  ['64 keys and 32 a second of game time later in one message', [[[[1, 16], [1, 16], [1, 16], [1, 16], [1001, 16], [1001, 16]]]], false],
  ['a key held for a minute, 30 a second', held(0, 60, 30), false],
  ['a key held for 20 seconds, 40 a second', held(0, 20, 40), true],
  ['10 seconds without a key, then 64', [[1, 1], [10_001, 64]], false],
  ['10 seconds without a key, then 65: no more than 64 saved up', [[1, 1], [10_001, 65]], true],
];

for (const [what, messages, beyond] of budgets) {
  test(`the key budget: ${what}: ${beyond ? 'ends the room, the guest named' : 'within it'}`, async () => {
    const room = await startedRoom(relay.url);
    const before = logged.length;
    for (const [time, count, ctrlBreak] of messages) room.left.send(typed(time, count, ctrlBreak));
    if (beyond) {
      const ended = await room.right.endedWith();
      assert.deepEqual([ended.reason, ended.side], [EndReason.BadData, Side.Left]);
      assert.ok(logged.slice(before).some((line) => line.includes('keys beyond what a person can type')), logged.slice(before).join('\n'));
    } else {
      const [time] = messages.at(-1);
      const end = (Array.isArray(time) ? time.at(-1)[0] : time) + 1;
      room.left.send(client.inputs(Side.Left, end));
      const got = await collect(room.right, messages.length + 1);
      assert.equal(got.at(-1).completeTo, end);
      assert.ok(got.every((m) => m.type === Type.Inputs));
      room.right.close();
      room.left.close();
    }
  });
}

test('a room whose timeline grows beyond its limit ends', async () => {
  const small = await startRelay({maxTimelineBytes: 1050, messagesPerSecond: 1e6, messageBurst: 1e6});
  try {
    const room = await startedRoom(small.url);
    // The Start (9 bytes), then messages of one key (17 bytes): 61 of them make 1,046 bytes.
    for (let i = 1; i <= 61; ++i) room.right.send(client.inputs(Side.Right, i, [{time: i, keys: keys(1)}]));
    await collect(room.left, 61);
    // Completions alone are not kept.
    for (let i = 62; i < 200; ++i) room.right.send(client.inputs(Side.Right, i));
    await collect(room.left, 138);
    assert.ok(small.relay.rooms.has(room.code));
    room.right.send(client.inputs(Side.Right, 200, [{time: 200, keys: keys(1)}]));
    const ended = await room.left.endedWith();
    assert.deepEqual([ended.reason, ended.side], [EndReason.TooLong, protocol.NoSide]);
  } finally {
    small.close();
  }
});
