// The relay pinned to one core, and simulated players in processes of their own on the other
// cores: what bench/online/relay-load.js and bench/online/direct-path.js put the relay under.
// A player sends what a page sends in a rally (bench/online/page-figures.js measured 43 to
// 51 messages a second): its completion every 30 ms, a key with every tenth, a picture hash
// every 100 ms, a ping every 500 ms: 45 a second.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const protocol = require('../../online/server/protocol');

const {client, Type, Side} = protocol;

const InputsEveryMs = 30;
const HashEveryMs = 100;
const PingEveryMs = 500;
// What the other player of a room sends, and so what each player receives, a second.
const ReceivedPerPlayer = 1000 / InputsEveryMs + 1000 / HashEveryMs + 1000 / PingEveryMs;
const LoadProcesses = 8;

// Busy and all ticks of every core, from /proc/stat.
function coreTicks() {
  const cores = [];
  for (const line of fs.readFileSync('/proc/stat', 'utf8').split('\n')) {
    const match = /^cpu(\d+) (.*)$/.exec(line);
    if (!match) continue;
    const fields = match[2].trim().split(/\s+/).map(Number);
    const all = fields.slice(0, 8).reduce((a, b) => a + b, 0);
    cores[Number(match[1])] = {busy: all - fields[3] - fields[4], all};
  }
  return cores;
}

// The core that was least busy over the last `ms`.
async function idlestCore(ms = 1000) {
  const before = coreTicks();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const after = coreTicks();
  let best = 0;
  let least = Infinity;
  after.forEach((tick, core) => {
    const busy = (tick.busy - before[core].busy) / Math.max(1, tick.all - before[core].all);
    if (busy < least) [best, least] = [core, busy];
  });
  return best;
}

// The relay program, pinned to `core`: {child, url, close()}.
function startRelay(core) {
  const script = path.resolve(__dirname, '../../online/server/main.js');
  const child = childProcess.spawn('taskset', ['-c', String(core), process.execPath, script, '--port', '0'],
                                   {stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, NODE_PATH: '/usr/share/nodejs'}});
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      const match = /at http:\/\/(\S+?)\//.exec(String(data));
      if (match) {
        resolve({child, core, url: `ws://${match[1]}/online`,
                 close: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); })});
      }
    });
    child.once('exit', (code) => reject(new Error(`the relay ended (${code}) before listening`)));
  });
}

// A process's CPU ticks (user and system), from /proc.
function processTicks(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

// The relay's CPU over a stretch of time, as a share of its core, and what the rest of the
// machine took of that core meanwhile (a share that spoils the figures).
function cpuWatch(relay) {
  const ticks = processTicks(relay.child.pid);
  const core = coreTicks()[relay.core];
  return () => {
    const nowCore = coreTicks()[relay.core];
    const all = nowCore.all - core.all;
    const own = processTicks(relay.child.pid) - ticks;
    return {relay: own / all, others: Math.max(0, (nowCore.busy - core.busy - own) / all)};
  };
}

// `rooms` rooms of two simulated players, spread over LoadProcesses processes on every core
// but the relay's. {ready, counts(): per-process counts so far, close()}.
async function startLoad(url, rooms, relayCore) {
  const others = os.cpus().map((_, core) => core).filter((core) => core !== relayCore).join(',');
  const players = [];
  for (let i = 0; i < LoadProcesses; ++i) {
    const share = Math.floor(rooms / LoadProcesses) + (i < rooms % LoadProcesses ? 1 : 0);
    if (share === 0) continue;
    const child = childProcess.spawn('taskset', ['-c', others, process.execPath, path.join(__dirname, 'load-players.js'),
                                                 url, String(share)],
                                     {stdio: ['ignore', 'inherit', 'inherit', 'ipc'], env: process.env});
    const ready = new Promise((resolve, reject) => {
      child.once('message', resolve);
      child.once('exit', (code) => reject(new Error(`simulated players ended (${code})`)));
    });
    players.push({child, ready});
  }
  await Promise.all(players.map((p) => p.ready));
  for (const {child} of players) child.send('go');
  const counts = () => Promise.all(players.map(({child}) => new Promise((resolve) => {
    child.once('message', resolve);
    child.send('count');
  })));
  const close = () => { for (const {child} of players) child.kill('SIGTERM'); };
  return {counts, close, rooms};
}

// What the simulated players sent and received, and how many rooms ended, between two counts.
function loadBetween(before, after, seconds) {
  const sum = (list, key) => list.reduce((total, count) => total + count[key], 0);
  return {sentPerSecond: (sum(after, 'sent') - sum(before, 'sent')) / seconds,
          receivedPerSecond: (sum(after, 'received') - sum(before, 'received')) / seconds,
          roomsEnded: sum(after, 'ended')};
}

function open(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url, {perMessageDeflate: false});
    socket.binaryType = 'nodebuffer';
    socket.once('open', () => resolve(socket));
    socket.once('error', reject);
  });
}

function next(socket, type) {
  return new Promise((resolve) => {
    const look = (data) => {
      if (data[1] !== type) return;
      socket.off('message', look);
      resolve();
    };
    socket.on('message', look);
  });
}

// A started room of two players: [[right socket, its side], [left socket, its side]].
async function room(url) {
  const code = protocol.randomCode();
  const right = await open(url);
  right.send(client.create(code));
  await next(right, Type.Welcome);
  const left = await open(url);
  const joined = next(right, Type.Peer);
  left.send(client.join(code));
  await next(left, Type.Welcome);
  await joined;
  const started = next(left, Type.Start);
  right.send(client.start(0, 100));
  await started;
  return [[right, Side.Right], [left, Side.Left]];
}

function percentiles(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => Number(sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(3));
  return {samples: sorted.length, p50: at(0.5), p90: at(0.9), p99: at(0.99), max: at(1)};
}

// The input delay the creator chooses from five round trips (online/Session.cpp's
// ChooseDelay: half the middle one, twice their spread and 20 ms, in steps of 10 ms, 30 to
// 1000 ms), over every five in a row of `roundTrips`: the median and the worst.
function delaysChosen(roundTrips) {
  const choose = (five) => {
    const sorted = [...five].sort((a, b) => a - b);
    const delay = sorted[2] / 2 + 2 * (sorted[4] - sorted[0]) + 20;
    return Math.min(1000, Math.max(30, Math.ceil(delay / 10) * 10));
  };
  const delays = [];
  for (let i = 0; i + 5 <= roundTrips.length; i += 5) delays.push(choose(roundTrips.slice(i, i + 5)));
  delays.sort((a, b) => a - b);
  return {median: delays[Math.floor(delays.length / 2)], max: delays[delays.length - 1]};
}

module.exports = {percentiles, delaysChosen, InputsEveryMs, HashEveryMs, PingEveryMs, open, room, ReceivedPerPlayer, idlestCore, startRelay, cpuWatch, startLoad, loadBetween};
