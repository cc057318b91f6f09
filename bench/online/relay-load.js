// The relay alone and under ROOMS rooms (a list: 100, 250, 500 and 1,000 by default) of two
// simulated players each
// (bench/online/load.js: every player sends what a page sends in a rally, an Inputs message
// every INPUTS_MS, 30 by default), and beside it in the same run the plain forwarder
// (bench/online/forwarder.js: the floor for Node.js and ws), each pinned to the
// core that was idlest: its CPU share of that core over SECONDS, and the latency it adds,
// taken by a few probe rooms of this otherwise idle process whose players ping each other
// every 20 ms through it (from the send to the other's receipt), against the same pings
// over one direct WebSocket on 127.0.0.1. Prints one JSON line for each load. A run in
// which the rest of the machine took more than 15 % of the relay's core is run again, twice
// at most; a run that is no measurement (the probes or the simulated players not sending
// what they should, a CPU share beyond the core) is named and ends it with 1. A relay that
// cannot keep up is measured as such: the share of messages it passed on, the rooms it
// ended (a backlog over a connection's rate limit), the probe pings lost.
// With SYSTEM_CALLS=1 each load also counts the relay's system calls (perf stat), a message
// passed on. With PROFILE_ROOMS=N the relay runs once more under N rooms with a CPU profile and a GC
// trace (node --cpu-prof, --trace-gc), summarized in one more line (where its time goes).
//   NODE_PATH=/usr/share/nodejs node bench/online/relay-load.js [ROOMS,ROOMS,...] [SECONDS] [INPUTS_MS]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const load = require('./load');
const {probe, EveryMs: ProbeEveryMs} = require('./ping-probe');

const roomCounts = [0, ...(process.argv[2] || '100,250,500,1000').split(',').map(Number)];
const seconds = Number(process.argv[3] || 20);
const inputsEveryMs = Number(process.argv[4] || load.InputsEveryMs);
const profileRooms = process.env.PROFILE_ROOMS ? Number(process.env.PROFILE_ROOMS) : null;
// With LWS_FORWARDER (bench/online/build-lws-forwarder.sh's program) also the plain
// forwarder in C on libwebsockets (bench/online/lws-forwarder.c): writing each frame at its
// connection's turn as lws does, with a connection's waiting frames in one write, or at
// once; on lws's poll() loop or on libev's (epoll).
// PROGRAMS (a list of these names) measures only those.
const lwsForwarder = process.env.LWS_FORWARDER;
const AllPrograms = {
  relay: {},
  forwarder: {script: path.join(__dirname, 'forwarder.js'), args: []},
  ...(lwsForwarder ? {
    'lws forwarder': {program: [lwsForwarder]},
    'lws forwarder batched': {program: [lwsForwarder, '--batch']},
    'lws forwarder libev': {program: [lwsForwarder, '--loop', 'ev']},
    'lws forwarder libev batched': {program: [lwsForwarder, '--loop', 'ev', '--batch']},
    'lws forwarder libev direct': {program: [lwsForwarder, '--loop', 'ev', '--direct']},
  } : {}),
};
const programNames = process.env.PROGRAMS ? process.env.PROGRAMS.split(',') :
  ['relay', 'forwarder', ...(lwsForwarder ? ['lws forwarder', 'lws forwarder libev', 'lws forwarder libev batched',
                                           'lws forwarder libev direct'] : [])];
for (const name of programNames) {
  if (!AllPrograms[name]) throw new Error(`no program "${name}" to measure (LWS_FORWARDER unset?)`);
}
if (lwsForwarder && !fs.existsSync(lwsForwarder)) throw new Error(`no ${lwsForwarder}: bench/online/build-lws-forwarder.sh builds it`);
const Programs = Object.fromEntries(programNames.map((name) => [name, AllPrograms[name]]));
const ProbeRooms = 4;
const SpoiltShare = 0.15;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Two ends of one plain WebSocket on 127.0.0.1, in this process: a direct connection's
// way, with nothing between the two ends.
async function directPair() {
  const server = http.createServer();
  const sockets = new WebSocket.WebSocketServer({server, perMessageDeflate: false});
  const far = new Promise((resolve) => sockets.once('connection', resolve));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const near = await load.open(`ws://127.0.0.1:${server.address().port}/`);
  const other = await far;
  return {pair: [[near, 0], [other, 1]], close: () => { near.terminate(); other.terminate(); server.close(); }};
}

async function measure(roomCount, program, nodeArgs = []) {
  const core = await load.idlestCore();
  const relay = await load.startRelay(core, {...Programs[program], nodeArgs});
  let players = null;
  const probes = [];
  let direct;
  try {
    players = roomCount > 0 ? await load.startLoad(relay.url, roomCount, core, inputsEveryMs) : null;
    for (let i = 0; i < ProbeRooms; ++i) probes.push(await load.room(relay.url));
    direct = await directPair();
  } catch (error) {
    // A relay that would not open the rooms ends with the run, not after it.
    for (const pair of probes) for (const [socket] of pair) socket.terminate();
    if (players) players.close();
    await relay.close();
    throw error;
  }
  try {
    const viaRelay = probe(probes);
    const alone = probe([direct.pair]);
    await sleep(2000);
    viaRelay.start();
    alone.start();
    const before = players ? await players.counts() : [];
    const cpu = load.cpuWatch(relay);
    const calls = process.env.SYSTEM_CALLS ? countSystemCalls(relay.child.pid, seconds) : null;
    const startedAt = performance.now();
    await sleep(seconds * 1000);
    const share = cpu();
    const resident = load.residentBytes(relay.child.pid);
    const after = players ? await players.counts() : [];
    const wall = (performance.now() - startedAt) / 1000;
    const [relayed, straight] = [await viaRelay.stop(), await alone.stop()];
    const traffic = players ? load.loadBetween(before, after, wall) : null;
    const result = {figure: 'relay', program, inputsEveryMs, rooms: roomCount, core, seconds: Number(wall.toFixed(1)),
                    relayCpuShareOfOneCore: Number(share.relay.toFixed(3)),
                    othersOnTheCore: Number(share.others.toFixed(3)),
                    // Of its own CPU time, the share in the kernel: its reads and writes.
                    inTheKernel: Number(share.kernel.toFixed(3)),
                    messagesRelayedPerSecond: traffic ? Math.round(traffic.receivedPerSecond) : 0,
                    viaRelayMs: load.percentiles(relayed.latencies), directMs: load.percentiles(straight.latencies),
                    // A round trip through the relay is two of these ways.
                    delayChosenMs: load.delaysChosen(relayed.latencies.map((ms) => 2 * ms))};
    result.addedMs = {p50: Number((result.viaRelayMs.p50 - result.directMs.p50).toFixed(3)),
                      p99: Number((result.viaRelayMs.p99 - result.directMs.p50).toFixed(3))};
    // What makes the run no measurement: probes that did not run, simulated players that did
    // not send what they should, an impossible CPU share. A relay that cannot keep up (rooms
    // it ended, messages it did not pass on in time, pings lost) is a figure, not a fault.
    const expectedPings = (seconds * 1000 / ProbeEveryMs) * 2 * ProbeRooms;
    const problems = [];
    if (straight.lost > 0 || straight.sent < 0.8 * expectedPings / ProbeRooms) {
      problems.push(`the direct probe: ${straight.sent} pings sent, ${straight.lost} lost`);
    }
    if (relayed.sent < 0.8 * expectedPings || relayed.latencies.length === 0) {
      problems.push(`the probe through the relay: ${relayed.sent} pings sent, ${relayed.latencies.length} came`);
    }
    result.probePingsLost = relayed.lost;
    if (traffic) {
      const expected = roomCount * 2 * load.receivedPerPlayer(inputsEveryMs);
      if (!(traffic.sentPerSecond > 0.9 * expected && traffic.sentPerSecond < 1.1 * expected)) {
        problems.push(`the simulated players sent ${Math.round(traffic.sentPerSecond)} messages a second, ` +
                      `not about ${Math.round(expected)}`);
      }
      result.messagesSentPerSecond = Math.round(traffic.sentPerSecond);
      result.perPlayer = {messagesPerSecond: Number((traffic.sentPerSecond / (2 * roomCount)).toFixed(1)),
                          bytesPerSecond: Math.round(traffic.bytesSentPerSecond / (2 * roomCount))};
      result.deliveredShare = Number((traffic.receivedPerSecond / traffic.sentPerSecond).toFixed(3));
      result.roomsEnded = traffic.roomsEnded;
    }
    if (!(share.relay > 0 && share.relay <= 1.02)) problems.push(`a CPU share of ${share.relay} of one core`);
    if (calls) {
      const counted = await calls;
      const passedOn = traffic ? traffic.receivedPerSecond * seconds : 0;
      if (!counted.all) problems.push('perf counted no system calls');
      result.systemCallsPerMessage = Object.fromEntries(Object.entries(counted).filter(([, count]) => count > 0)
        .map(([name, count]) => [name, passedOn ? Number((count / passedOn).toFixed(2)) : count]));
    }
    result.residentMiB = Number((resident / 1048576).toFixed(1));
    result.problems = problems;
    return result;
  } finally {
    for (const pair of probes) for (const [socket] of pair) socket.terminate();
    direct.close();
    if (players) players.close();
    await relay.close();
    result_output = relay.output();
  }
}
let result_output = '';

// With SYSTEM_CALLS set, the system calls of the relay's process over `seconds` (perf's
// counts of the kernel's tracepoints, which cost the process little): {all, name: count}
// for the calls a loop, a read and a write make.
const SystemCalls = ['epoll_wait', 'epoll_pwait', 'epoll_ctl', 'poll', 'ppoll', 'read', 'recvfrom', 'write', 'writev', 'sendto'];
function countSystemCalls(pid, seconds) {
  const events = ['raw_syscalls:sys_enter', ...SystemCalls.map((name) => `syscalls:sys_enter_${name}`)];
  const perf = childProcess.spawn('perf', ['stat', '-x,', '-e', events.join(','), '-p', String(pid), '--', 'sleep', String(seconds)],
                                  {stdio: ['ignore', 'ignore', 'pipe']});
  let printed = '';
  perf.stderr.on('data', (data) => { printed += data; });
  return new Promise((resolve, reject) => {
    perf.once('error', reject);
    perf.once('exit', (code) => {
      const counts = {};
      for (const line of printed.split('\n')) {
        const [count, , event] = line.split(',');
        if (!event || !/^\d+$/.test(count)) continue;
        counts[event === 'raw_syscalls:sys_enter' ? 'all' : event.replace('syscalls:sys_enter_', '')] = Number(count);
      }
      if (code !== 0 || counts.all === undefined) reject(new Error(`perf stat (${code}): ${printed.slice(-300)}`));
      else resolve(counts);
    });
  });
}

// Where a CPU profile's samples fell: by part (the relay's own code, ws, Node's streams and
// sockets, the garbage collector, ...) and by function, shares of all samples.
function profileSummary(file) {
  const profile = JSON.parse(fs.readFileSync(file, 'utf8'));
  const byNode = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  profile.samples.forEach((id) => self.set(id, (self.get(id) || 0) + 1));
  const parts = {};
  const functions = {};
  const total = profile.samples.length;
  for (const [id, count] of self) {
    const {functionName, url, lineNumber} = byNode.get(id).callFrame;
    const part = url.includes('online/server/') ? 'relay' : url.includes('/ws/') ? 'ws' :
      url.startsWith('node:') ? url.replace(/^node:internal\/(streams\/)?|^node:/, '').split('/')[0] :
      functionName.startsWith('(') ? functionName : 'native';
    parts[part] = (parts[part] || 0) + count;
    const name = `${functionName || '(anonymous)'} ${url.split('/').slice(-2).join('/')}:${lineNumber + 1}`;
    functions[name] = (functions[name] || 0) + count;
  }
  const shares = (table, top) => Object.fromEntries(Object.entries(table).sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([name, count]) => [name, Number((count / total).toFixed(3))]));
  return {samples: total, parts: shares(parts, 12), functions: shares(functions, 15)};
}

// The GC trace's pauses: how many of each kind, their total and longest, ms.
function gcSummary(output) {
  const kinds = {};
  for (const match of output.matchAll(/\b(Scavenge|Mark-Compact|Mark-sweep|Minor Mark-Compact)\b[^,]*?, ([\d.]+) \/ [\d.]+ ms/g)) {
    const kind = kinds[match[1]] ||= {count: 0, totalMs: 0, longestMs: 0};
    const ms = Number(match[2]);
    ++kind.count;
    kind.totalMs = Number((kind.totalMs + ms).toFixed(1));
    kind.longestMs = Math.max(kind.longestMs, ms);
  }
  return kinds;
}

(async () => {
  let broken = false;
  for (const roomCount of roomCounts) {
    for (const program of Object.keys(Programs)) {
      if (roomCount === 0 && program !== programNames[0]) continue;
      let result;
      for (let attempt = 1; attempt <= 3; ++attempt) {
        result = await measure(roomCount, program);
        result.attempt = attempt;
        if (result.othersOnTheCore <= SpoiltShare) break;
        console.error(`relay load: ${program} at ${roomCount} rooms: others took ${result.othersOnTheCore * 100} % of core ${result.core}: again`);
      }
      console.log(JSON.stringify(result));
      if (result.othersOnTheCore > SpoiltShare) result.problems.push('the machine took too much of the relay\'s core');
      for (const problem of result.problems) console.error(`broken run: ${program} at ${roomCount} rooms: ${problem}`);
      broken ||= result.problems.length > 0;
    }
  }
  if (profileRooms) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-relay-profile-'));
    try {
      const result = await measure(profileRooms, 'relay', ['--cpu-prof', `--cpu-prof-dir=${folder}`, '--trace-gc']);
      const profiles = fs.readdirSync(folder).filter((name) => name.endsWith('.cpuprofile'));
      if (profiles.length !== 1) throw new Error(`${profiles.length} CPU profiles written`);
      console.log(JSON.stringify({figure: 'relay profile', rooms: profileRooms, inputsEveryMs,
                                  relayCpuShareOfOneCore: result.relayCpuShareOfOneCore, addedMs: result.addedMs,
                                  gc: gcSummary(result_output), profile: profileSummary(path.join(folder, profiles[0]))}));
      broken ||= result.problems.length > 0;
    } finally {
      fs.rmSync(folder, {recursive: true, force: true});
    }
  }
  process.exit(broken ? 1 : 0);
})().catch((error) => {
  console.error(`broken run: relay load: ${error.message}`);
  process.exit(1);
});
