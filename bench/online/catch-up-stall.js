// What 32 watchers catching up on the largest room cost the other rooms, and what a room's
// timeline costs in memory. The relay (of FOLDER: this tree's online/server by default, or a
// copy of another's, see bench/online/run.sh) pinned to the idlest core, its rate limits lifted so that
// one room's timeline fills to its limit in seconds: MESSAGES messages of one key each (16
// bytes; 262,000 fill the 4 MiB a room keeps). Two probe rooms ping through it every 20 ms
// all along; then 32 watchers (a process of their own, on the other cores) join that room at
// once. Prints one JSON line: the relay's memory for the timeline (after a full garbage
// collection) per message and per timeline byte, the watchers' catch-up time, and the probe
// rooms' latency before and while they catch up, with the longest time no probe ping came
// through. A run that is no measurement (the room not filled, watchers that did not catch
// up, probes that did not run) is named and ends it with 1.
//   NODE_PATH=/usr/share/nodejs node bench/online/catch-up-stall.js [FOLDER] [MESSAGES] [NAME]
'use strict';

const childProcess = require('node:child_process');
const os = require('node:os');
const path = require('node:path');
const protocol = require('../../online/server/protocol');
const load = require('./load');
const {probe, EveryMs: ProbeEveryMs} = require('./ping-probe');

const folder = path.resolve(process.argv[2] || path.join(__dirname, '../../online/server'));
const messages = Number(process.argv[3] || 262_000);
const name = process.argv[4] || 'this tree';
const Watchers = 32;
const {client, Type, Side} = protocol;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const Limits = {messagesPerSecond: 1e9, messageBurst: 1e9, bytesPerSecond: 1e12, byteBurst: 1e12, aheadSlackMs: 1e10,
                heartbeatMs: 3_600_000, maxBuffered: 64 << 20};

function memory(relay) {
  return new Promise((resolve) => {
    const look = (data) => {
      const line = String(data).split('\n').find((text) => text.startsWith('{'));
      if (!line) return;
      relay.child.stdout.off('data', look);
      resolve(JSON.parse(line));
    };
    relay.child.stdout.on('data', look);
    relay.child.stdin.write('memory\n');
  });
}

function stretch(arrivals, from, to) {
  const within = arrivals.filter((a) => a.at >= from && a.at <= to);
  let gap = 0;
  let last = from;
  for (const {at} of within) {
    gap = Math.max(gap, at - last);
    last = at;
  }
  gap = Math.max(gap, to - last);
  return {...load.percentiles(within.map((a) => a.ms)), longestWithoutPingMs: Number(gap.toFixed(1))};
}

(async () => {
  const core = await load.idlestCore();
  const relay = await load.startRelay(core, {script: path.join(__dirname, 'relay-with-limits.js'), nodeArgs: ['--expose-gc'],
                                             args: [folder, JSON.stringify(Limits)]});
  const problems = [];
  try {
    const probes = [await load.room(relay.url), await load.room(relay.url)];
    const room = await load.room(relay.url);
    const [[right], [left]] = room;
    const before = await memory(relay);
    // The room's timeline: one key every 32 ms of game time (what the key budget lets
    // through), sent in batches the relay has passed on before the next.
    let received = 0;
    left.on('message', (data) => { if (data[1] === Type.Inputs) ++received; });
    const filledAt = performance.now();
    for (let sent = 0; sent < messages;) {
      for (const end = Math.min(messages, sent + 2000); sent < end; ++sent) {
        const time = 32 * (sent + 1);
        right.send(client.inputs(Side.Right, time, [{time, keys: [{extended: true, value: 80}]}]));
      }
      while (received < sent) {
        await sleep(2);
        if (right.readyState !== right.OPEN) throw new Error(`the room ended after ${received} messages`);
      }
    }
    const fillMs = performance.now() - filledAt;
    const after = await memory(relay);
    const timelineBytes = 9 + messages * 16;
    const held = (m) => m.heapUsed + m.external;
    const probing = probe(probes);
    probing.start();
    await sleep(3000);
    const watchersAt = performance.now();
    const others = os.cpus().map((_, c) => c).filter((c) => c !== core).join(',');
    const watchers = childProcess.spawn('taskset', ['-c', others, process.execPath, path.join(__dirname, 'catch-up-watchers.js'),
                                                    relay.url, room.code, String(Watchers)],
                                        {stdio: ['ignore', 'pipe', 'inherit'], env: process.env});
    let output = '';
    watchers.stdout.on('data', (data) => { output += data; });
    const code = await new Promise((resolve) => watchers.once('exit', resolve));
    const caughtUpAt = performance.now();
    await sleep(1000);
    await probing.stop();
    const caughtUp = code === 0 ? JSON.parse(output) : [];
    if (caughtUp.length !== Watchers) problems.push(`the watchers ended with ${code}`);
    if (caughtUp.some((w) => w.messages !== messages + 2)) problems.push(`watchers got ${caughtUp.map((w) => w.messages)} messages, not ${messages + 2}`);
    if (probing.arrivals.length < 0.8 * (caughtUpAt - filledAt - fillMs) / ProbeEveryMs * 4) problems.push(`${probing.arrivals.length} probe pings came`);
    const result = {
      figure: 'catch-up stall', relay: name, core, watchers: Watchers, timelineMessages: messages + 1, timelineBytes,
      fillSeconds: Number((fillMs / 1000).toFixed(1)),
      memory: {perMessageBytes: Number(((held(after) - held(before)) / (messages + 1)).toFixed(1)),
               perTimelineByte: Number(((held(after) - held(before)) / timelineBytes).toFixed(2)),
               residentMiBBefore: Number((before.rss / 1048576).toFixed(1)), residentMiBAfter: Number((after.rss / 1048576).toFixed(1))},
      caughtUpMs: {first: Math.round(Math.min(...caughtUp.map((w) => w.ms))), last: Math.round(Math.max(...caughtUp.map((w) => w.ms)))},
      probeBeforeMs: stretch(probing.arrivals, watchersAt - 3000, watchersAt),
      probeWhileCatchingUpMs: stretch(probing.arrivals, watchersAt, caughtUpAt),
      problems,
    };
    console.log(JSON.stringify(result));
    for (const problem of problems) console.error(`broken run: catch-up stall (${name}): ${problem}`);
    process.exitCode = problems.length ? 1 : 0;
  } finally {
    await relay.close();
  }
})().catch((error) => {
  console.error(`broken run: catch-up stall (${name}): ${error.message}`);
  process.exit(1);
});
