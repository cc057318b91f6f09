// The relay's queue of those who play anyone, over real connections (and, for a connection
// that closed between its close and the relay hearing of it, the queue alone): who is
// paired with whom and in which role, a cancel, the place's time limit, the queue's bounds,
// and every request out of place answered.
'use strict';

const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const {Timeout, startRelay, Client, startedRoom, protocol} = require('./relay-client');
const {Queue} = require('../../online/server/queue');

const {Type, Role, EndReason, PairedRole, client} = protocol;

let relay;
before(async () => { relay = await startRelay(); });
after(() => relay.close());

// A connection with its place in the queue taken.
async function queued(url = relay.url) {
  const waiting = await Client.open(url);
  waiting.send(client.queue());
  await waiting.next(Type.Queued);
  return waiting;
}

// Both told of the same new room, the older one to open it.
async function assertPaired(older, younger) {
  const [first, second] = [await older.next(Type.Paired), await younger.next(Type.Paired)];
  assert.equal(first.role, PairedRole.Creator);
  assert.equal(second.role, PairedRole.Guest);
  assert.equal(first.code, second.code);
  assert.ok(protocol.isCode(first.code), first.code);
  return first.code;
}

test('the first two waiting are paired, and play the room as from its link', async () => {
  const older = await queued();
  const younger = await queued();
  const code = await assertPaired(older, younger);
  older.close();
  younger.close();
  const right = await Client.open(relay.url);
  right.send(client.create(code));
  assert.equal((await right.next(Type.Welcome)).role, Role.Right);
  const left = await Client.open(relay.url);
  left.send(client.join(code));
  assert.equal((await left.next(Type.Welcome)).role, Role.Left);
  right.close();
  left.close();
});

test('a queue of three: the third waits for the fourth, and opens their room', async () => {
  const [first, second, third] = [await queued(), await queued(), await queued()];
  const firstCode = await assertPaired(first, second);
  const fourth = await queued();
  assert.notEqual(await assertPaired(third, fourth), firstCode);
  for (const each of [first, second, third, fourth]) each.close();
});

// Polls until `done()` holds (or fails after the clients' timeout).
async function until(done, what) {
  const deadline = Date.now() + Timeout;
  while (!done()) {
    if (Date.now() > deadline) throw new Error(`not ${what} within ${Timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

test('a closed connection leaves the queue', async () => {
  const leaving = await queued();
  assert.equal(relay.relay.queue.size, 1);
  leaving.close();
  await until(() => relay.relay.queue.size === 0, 'gone from the queue');
});

test('a cancelled place is no one\'s partner', async () => {
  const cancelled = await queued();
  cancelled.send(client.cancel());
  await cancelled.closed;
  assert.deepEqual(cancelled.received.map((m) => m.type), []);
  const [older, younger] = [await queued(), await queued()];
  await assertPaired(older, younger);
  older.close();
  younger.close();
});

test('a request out of place is answered, and no one is paired with a watcher or with themself', async () => {
  const cases = [
    {name: 'a second place', run: async () => {
      const twice = await queued();
      twice.send(client.queue());
      return twice;
    }},
    {name: 'a cancel without a place', run: async () => {
      const never = await Client.open(relay.url);
      never.send(client.cancel());
      return never;
    }},
    {name: 'a cancel after the pairing', run: async () => {
      const older = await queued();
      const younger = await queued();
      await assertPaired(older, younger);
      younger.close();
      older.send(client.cancel());
      return older;
    }},
    {name: 'a queue after the pairing', run: async () => {
      const older = await queued();
      const younger = await queued();
      await assertPaired(older, younger);
      younger.close();
      older.send(client.queue());
      return older;
    }},
    {name: 'a watcher', run: async () => {
      const {right, left, code} = await startedRoom(relay.url);
      const watcher = await Client.open(relay.url);
      watcher.send(client.join(code, null, protocol.JoinMode.Watch));
      await watcher.next(Type.CaughtUp);
      watcher.send(client.queue());
      watcher.closed.then(() => { right.close(); left.close(); });
      return watcher;
    }},
  ];
  for (const {name, run} of cases) {
    const asked = await run();
    assert.equal((await asked.endedWith()).reason, EndReason.NotQueued, name);
    assert.deepEqual(asked.received.filter((m) => m.type === Type.Paired), [], name);
  }
  // None of them is left waiting: the next two are each other's.
  const [older, younger] = [await queued(), await queued()];
  await assertPaired(older, younger);
  older.close();
  younger.close();
});

test('a player asking to queue breaks its room\'s rules; one waiting may not open a room', async () => {
  const {right, left} = await startedRoom(relay.url);
  left.send(client.queue());
  assert.deepEqual(await right.endedWith(), {type: Type.Ended, reason: EndReason.BadData, side: protocol.Side.Left,
                                              bytes: protocol.encodeEnded(EndReason.BadData, protocol.Side.Left)});
  const waiting = await queued();
  waiting.send(client.create());
  assert.equal((await waiting.endedWith()).reason, EndReason.BadData);
  const [older, younger] = [await queued(), await queued()];
  await assertPaired(older, younger);
  older.close();
  younger.close();
});

test('a place is kept for the queue\'s time and then told so; a pair that stays is closed', async () => {
  const short = await startRelay({queueWaitMs: 300, helloMs: 300});
  try {
    const alone = await queued(short.url);
    assert.equal((await alone.endedWith()).reason, EndReason.QueueWaitOver);
    const [older, younger] = [await queued(short.url), await queued(short.url)];
    await assertPaired(older, younger);
    await Promise.all([older.closed, younger.closed]);
    await until(() => short.relay.queue.size === 0 && short.relay.queue.paired.size === 0, 'the pair let go');
  } finally {
    short.close();
  }
});

test('the queue\'s bounds: what it holds, and the rate of its joins', async () => {
  for (const {name, options} of [
    {name: 'held', options: {maxQueued: 2}},
    {name: 'rate', options: {queueJoinBurst: 2, queueJoinsPerSecond: 0.001}},
  ]) {
    const bounded = await startRelay(options);
    try {
      const [older, younger] = [await queued(bounded.url), await queued(bounded.url)];
      await assertPaired(older, younger);
      const third = await Client.open(bounded.url);
      third.send(client.queue());
      assert.equal((await third.endedWith()).reason, EndReason.Full, name);
    } finally {
      bounded.close();
    }
  }
});

test('the relay closing tells those waiting', async () => {
  const closing = await startRelay();
  const waiting = await queued(closing.url);
  closing.close();
  assert.equal((await waiting.endedWith()).reason, EndReason.Closing);
});

// A stand-in connection for the queue alone: open or just closed, what it was sent.
function stand(open = true) {
  return {open, sent: [], ended: null, write(bytes) { this.sent.push(protocol.decodeServerMessage(bytes)); },
          endWith(reason) { this.ended = reason; }, close() { this.open = false; }};
}

test('a pairing with a connection just closed: the other keeps its place at the head', () => {
  const options = {queueWaitMs: 60_000, helloMs: 60_000, maxQueued: 10};
  for (const goneIs of ['older', 'younger']) {
    const queue = new Queue(options, {take: () => true});
    const first = stand();
    const second = stand();
    queue.join(first);
    // Its socket closes as the next comes, before the relay hears of the close.
    (goneIs === 'older' ? first : second).open = false;
    queue.join(second);
    const kept = goneIs === 'older' ? second : first;
    const third = stand();
    queue.join(third);
    assert.deepEqual(kept.sent.map((m) => [m.type, m.role]), [[Type.Queued, undefined], [Type.Paired, PairedRole.Creator]],
                     goneIs);
    assert.equal(third.sent[1].role, PairedRole.Guest, goneIs);
    assert.equal(third.sent[1].code, kept.sent[1].code, goneIs);
    assert.equal(queue.size, 0, goneIs);
    queue.close();
  }
});
