// Figures of the queue of those who play anyone (bench/README.md, "The queue"):
// - pages: two pages in headless Chromium through the real relay; the first takes its place
//   by "Graj z kimkolwiek", then the second: from the second's click to both pages in the
//   room (welcomed: a role), and to the game started on both; RUNS times, medians and worst.
// - relay: a relay process (bench/online/relay-with-limits.js, its queue's join rate and the
//   hello time lifted so that nothing but the queue is measured) takes 1,000 connections
//   that each send Queue at once: how long until all are paired, the relay's CPU for it, and
//   its memory with the 1,000 held (paired, their rooms not yet gone to), and its CPU over
//   10 s of holding them, against 1,000 connections that said nothing.
// Prints one JSON line for each part.
//   bench/online/run.sh runs it; alone, with its environment (NODE_PATH, PALETKI_WEB_SITE, PALETKI_SCRIPT):
//   node bench/online/queue.js [pages,relay] [RUNS]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const WebSocket = require('ws');

const parts = (process.argv[2] || 'pages,relay').split(',');
const runs = Number(process.argv[3] || 5);
const Connections = 1_000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function pages() {
  const {waitFor, revealCornerControls} = require('../../tests/web/harness.js');
  const {startRelay, openPlayer} = require('../../tests/web/online-play.js');
  const relay = await startRelay();
  const toRoom = [];
  const toGame = [];
  try {
    for (let run = 0; run < runs; ++run) {
      const players = [await openPlayer(relay.base + '/'), await openPlayer(relay.base + '/')];
      try {
        for (const player of players) {
          await waitFor(player.page, () => document.body.dataset.state === 'running', 'the game running');
          await revealCornerControls(player.page);
        }
        await players[0].page.click('#online-anyone');
        await waitFor(players[0].page, () => document.body.dataset.queue === 'waiting', 'the first waiting');
        const clicked = Date.now();
        await players[1].page.click('#online-anyone');
        const inRoom = (player) => waitFor(player.page, () => Boolean(document.body.dataset.onlineRole), 'a role');
        const playing = (player) =>
          waitFor(player.page, () => document.body.dataset.onlinePhase === 'Playing', 'the game started');
        await Promise.all(players.map(inRoom));
        toRoom.push(Date.now() - clicked);
        await Promise.all(players.map(playing));
        toGame.push(Date.now() - clicked);
      } finally {
        for (const player of players) await player.close();
      }
    }
  } finally {
    await relay.close();
  }
  return {part: 'pages', runs, toRoomMedianMs: median(toRoom), toRoomWorstMs: Math.max(...toRoom),
          toGameMedianMs: median(toGame), toGameWorstMs: Math.max(...toGame)};
}

// The relay's process: its CPU time (ms) from /proc, its memory after collection.
function cpuMs(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 1000 / 100;  // utime, stime in ticks of 1/100 s
}

async function relayProcess() {
  const limits = {helloMs: 600_000, queueJoinsPerSecond: 1e6, queueJoinBurst: 1e6, maxQueued: 10_000,
                  messagesPerSecond: 1e6, messageBurst: 1e6};
  const child = childProcess.spawn('node', ['--expose-gc', path.join(__dirname, 'relay-with-limits.js'),
                                            path.join(__dirname, '../../online/server'), JSON.stringify(limits)],
                                   {stdio: ['pipe', 'pipe', 'inherit']});
  const lines = readline.createInterface({input: child.stdout});
  const waiting = [];
  lines.on('line', (line) => waiting.shift()(line));
  const nextLine = () => new Promise((resolve) => waiting.push(resolve));
  const url = (/at (http:\S+)\//.exec(await nextLine())[1]).replace('http', 'ws') + '/online?room=queue';
  return {
    url, pid: child.pid,
    memory: async () => { child.stdin.write('memory\n'); return JSON.parse(await nextLine()); },
    close: () => new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); }),
  };
}

async function connections(url, count, onMessage) {
  const sockets = [];
  for (let i = 0; i < count; i += 100) {
    const batch = Array.from({length: Math.min(100, count - i)}, () => new WebSocket(url));
    await Promise.all(batch.map((socket) => new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    })));
    for (const socket of batch) if (onMessage) socket.on('message', onMessage);
    sockets.push(...batch);
  }
  return sockets;
}

const mib = (bytes) => Math.round(bytes / (1 << 20) * 10) / 10;

async function relay() {
  const idle = await relayProcess();
  const idleSockets = await connections(idle.url, Connections);
  const idleMemory = await idle.memory();
  const idleBefore = cpuMs(idle.pid);
  await new Promise((resolve) => setTimeout(resolve, 10_000));
  const cpuIdleHolding = cpuMs(idle.pid) - idleBefore;
  for (const socket of idleSockets) socket.terminate();
  await idle.close();

  const queue = await relayProcess();
  let paired = 0;
  let allPaired;
  const done = new Promise((resolve) => { allPaired = resolve; });
  const sockets = await connections(queue.url, Connections, (data) => {
    if (data[1] === 21 && ++paired === Connections) allPaired();
  });
  const cpuBefore = cpuMs(queue.pid);
  const started = performance.now();
  for (const socket of sockets) socket.send(Buffer.from([2, 9]));
  await done;
  const pairedMs = performance.now() - started;
  const cpuJoins = cpuMs(queue.pid) - cpuBefore;
  const queueMemory = await queue.memory();
  const holdingBefore = cpuMs(queue.pid);
  await new Promise((resolve) => setTimeout(resolve, 10_000));
  const cpuHolding = cpuMs(queue.pid) - holdingBefore;
  for (const socket of sockets) socket.terminate();
  await queue.close();
  return {
    part: 'relay', connections: Connections, allPairedMs: Math.round(pairedMs), relayCpuForJoinsMs: cpuJoins,
    relayCpuHolding10sMs: cpuHolding, relayCpuIdleHolding10sMs: cpuIdleHolding, rssIdleMiB: mib(idleMemory.rss), rssQueueMiB: mib(queueMemory.rss),
    heapIdleMiB: mib(idleMemory.heapUsed), heapQueueMiB: mib(queueMemory.heapUsed),
  };
}

(async () => {
  if (parts.includes('pages')) console.log(JSON.stringify(await pages()));
  if (parts.includes('relay')) console.log(JSON.stringify(await relay()));
})().catch((error) => {
  console.error(`queue benchmark: ${error.stack || error}`);
  process.exit(1);
});
