// The relay pinned to one core, and simulated players in processes of their own on the other
// cores: what bench/online/relay-load.js and bench/online/direct-path.js put the relay under.
// A player sends what a page of protocol version 2 sends in a rally: an Inputs message every
// P ms (P = D - RTT/2 - margin: about 30 ms at the 40 ms D of a loopback line, 50 ms at the
// 80 ms D of a 50 ms line), a picture's checkpoint riding in one of them every 100 ms of game
// time, and 1 to 3 keys a second as Inputs of their own (2 on average): 35 or 22 messages a
// second. They are written in version 1's layout while the relay reads version 1, without
// the checkpoints' 20 bytes (the relay forwards those bytes unread: what costs is the message).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const protocol = require('../../online/server/protocol');

const {client, Type, Side} = protocol;

const InputsEveryMs = 30;
const KeysPerSecond = 2;
// What the other player of a room sends, and so what each player receives, a second.
const receivedPerPlayer = (inputsEveryMs = InputsEveryMs) => 1000 / inputsEveryMs + KeysPerSecond;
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

// The relay program (or another that prints its address as the relay does: the forwarders,
// `program` a native one's command instead of Node's), pinned to `core`:
// {child, url, output(): what it printed, close()}.
function startRelay(core, {script = path.resolve(__dirname, '../../online/server/main.js'), nodeArgs = [], args = ['--port', '0'],
                           cwd, program} = {}) {
  const command = program || [process.execPath, ...nodeArgs, script, ...args];
  const child = childProcess.spawn('taskset', ['-c', String(core), ...command],
                                   {stdio: ['pipe', 'pipe', 'pipe'], cwd, env: {...process.env, NODE_PATH: '/usr/share/nodejs'}});
  let printed = '';
  child.stderr.on('data', (data) => { printed += data; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      printed += data;
      const match = /at http:\/\/(\S+?)\//.exec(String(data));
      if (match) {
        resolve({child, core, url: `ws://${match[1]}/online`, output: () => printed,
                 close: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); })});
      }
    });
    child.once('exit', (code) => reject(new Error(`the relay ended (${code}) before listening`)));
  });
}

// A process's CPU ticks, in user space and in the kernel (its system calls), from /proc.
function processTicksApart(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return {user: Number(fields[11]), system: Number(fields[12])};
}
function processTicks(pid) {
  const {user, system} = processTicksApart(pid);
  return user + system;
}

// The relay's CPU over a stretch of time, as a share of its core, and what the rest of the
// machine took of that core meanwhile (a share that spoils the figures).
function cpuWatch(relay) {
  const ticks = processTicksApart(relay.child.pid);
  const core = coreTicks()[relay.core];
  return () => {
    const nowCore = coreTicks()[relay.core];
    const all = nowCore.all - core.all;
    const now = processTicksApart(relay.child.pid);
    const own = now.user + now.system - ticks.user - ticks.system;
    return {relay: own / all, others: Math.max(0, (nowCore.busy - core.busy - own) / all),
            kernel: own > 0 ? (now.system - ticks.system) / own : 0};
  };
}

// `rooms` rooms of two simulated players, spread over LoadProcesses processes on every core
// but the relay's. {ready, counts(): per-process counts so far, close()}.
async function startLoad(url, rooms, relayCore, inputsEveryMs = InputsEveryMs) {
  const others = os.cpus().map((_, core) => core).filter((core) => core !== relayCore).join(',');
  const players = [];
  for (let i = 0; i < LoadProcesses; ++i) {
    const share = Math.floor(rooms / LoadProcesses) + (i < rooms % LoadProcesses ? 1 : 0);
    if (share === 0) continue;
    const child = childProcess.spawn('taskset', ['-c', others, process.execPath, path.join(__dirname, 'load-players.js'),
                                                 url, String(share), String(inputsEveryMs)],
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
          bytesSentPerSecond: (sum(after, 'bytes') - sum(before, 'bytes')) / seconds,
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

// The next message of a type; a relay that does not send it within 30 s (a room refused,
// say) breaks the run.
function next(socket, type) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no message of type ${type} from the relay within 30 s`)), 30_000);
    const look = (data) => {
      if (data[1] !== type) return;
      socket.off('message', look);
      clearTimeout(timer);
      resolve();
    };
    socket.on('message', look);
  });
}

// A started room of two players: [[right socket, its side], [left socket, its side]], and its code.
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
  return Object.assign([[right, Side.Right], [left, Side.Left]], {code});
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

// The resident memory of a process, bytes.
function residentBytes(pid) {
  return Number(/VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
}

module.exports = {percentiles, delaysChosen, InputsEveryMs, KeysPerSecond, open, room, receivedPerPlayer, idlestCore, startRelay,
                  cpuWatch, startLoad, loadBetween, residentBytes};
