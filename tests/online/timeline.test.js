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

// The key budget's table, which the clients' lockstep is held to as well
// (tests/OnlineLockstepTest.cpp): the guest's messages, each complete to its last input.
const {cases: budgets} = require('./key-budget-examples.json');
function budgetMessages(entries) {
  const messages = [];
  for (const entry of entries) {
    if (Array.isArray(entry)) {
      messages.push(entry);
    } else {
      for (let i = 0; i < entry.repeat; ++i) messages.push(entry.message.map(([time, ...rest]) => [time + i * entry.every, ...rest]));
    }
  }
  return messages.map((inputs) => ({completeTo: inputs.at(-1)[0], bytes: client.inputs(Side.Left, inputs.at(-1)[0],
    inputs.map(([time, count, flag]) => ({time, ctrlBreak: flag === 'Ctrl-Break', keys: keys(count)})))}));
}

// Takes a client's messages until `count` or an Ended, whichever comes first.
async function collectUntilEnded(client, count) {
  const until = performance.now() + Timeout;
  while (client.received.length < count && !client.received.some((m) => m.type === Type.Ended)) {
    if (performance.now() > until) assert.fail(`${client.received.length} messages of ${count} within ${Timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  return client.received.splice(0, count);
}

for (const {what, messages, beyondAt} of budgets) {
  const beyond = beyondAt !== null;
  test(`the key budget: ${what}: ${beyond ? `ends the room at message ${beyondAt}, the guest named` : 'within it'}`, async () => {
    const room = await startedRoom(relay.url);
    const before = logged.length;
    const sent = budgetMessages(messages);
    // What reached the host: how many Inputs, then the Ended if any (and nothing else).
    const seen = (got) => ({inputs: got.filter((m) => m.type === Type.Inputs).length,
                            ended: got.filter((m) => m.type !== Type.Inputs).map((m) => [m.type, m.reason, m.side])});
    if (beyond) {
      // The room ends at the message beyond it, not before: what came before reached the
      // host, and that message would have too if the room went on.
      for (const {bytes} of sent.slice(0, beyondAt + 1)) room.left.send(bytes);
      const got = await collectUntilEnded(room.right, beyondAt + 1);
      assert.deepEqual(seen(got), {inputs: beyondAt, ended: [[Type.Ended, EndReason.BadData, Side.Left]]});
      assert.equal(got.at(-1).type, Type.Ended);
      await room.right.closed;
      assert.ok(logged.slice(before).some((line) => line.includes('keys beyond what a person can type')), logged.slice(before).join('\n'));
    } else {
      for (const {bytes} of sent) room.left.send(bytes);
      const end = sent.at(-1).completeTo + 1;
      room.left.send(client.inputs(Side.Left, end));
      const got = await collectUntilEnded(room.right, sent.length + 1);
      assert.deepEqual(seen(got), {inputs: sent.length + 1, ended: []});
      assert.equal(got.at(-1).completeTo, end);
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
