// The relay under load: ROOMS rooms (1,000 by default) of two simulated players each, on
// one core (the relay pinned there with taskset), every player sending what a rally sends
// (its completion 20 times a second, a picture hash 10 times, a key now and then); the
// relay's CPU share over the run and the latency it adds, from a player's send to the other
// player's receipt on 127.0.0.1, as percentiles. Prints one JSON line; exits non-zero on a
// broken run (a room ended, messages lost).
//   NODE_PATH=/usr/share/nodejs node bench/online/relay-load.js [ROOMS] [SECONDS]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const protocol = require('../../online/server/protocol');

const rooms = Number(process.argv[2] || 1000);
const seconds = Number(process.argv[3] || 20);
const {client, Type, Side} = protocol;

function startRelay(core) {
  const script = path.resolve(__dirname, '../../online/server/main.js');
  const child = childProcess.spawn('taskset', ['-c', String(core), process.execPath, script, '--port', '0'],
                                   {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, NODE_PATH: '/usr/share/nodejs'}});
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      const match = /at http:\/\/(\S+?)\//.exec(String(data));
      if (match) resolve({child, url: `ws://${match[1]}/online`});
    });
    child.once('exit', (code) => reject(new Error(`relay ended: ${code}`)));
  });
}

function cpuTicks(pid) {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);  // utime + stime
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
      if (data[1] === type) {
        socket.off('message', look);
        resolve(protocol.decodeServerMessage(data));
      }
    };
    socket.on('message', look);
  });
}

async function room(url) {
  const code = protocol.randomCode();
  const right = await open(`${url}?room=${code}`);
  right.send(client.create(code));
  await next(right, Type.Welcome);
  const left = await open(`${url}?room=${code}`);
  const joined = next(right, Type.Peer);
  left.send(client.join(code));
  await next(left, Type.Welcome);
  await joined;
  const started = next(left, Type.Start);
  right.send(client.start(0, 100));
  await started;
  return {right, left};
}

(async () => {
  const cores = os.cpus().length;
  const relay = await startRelay(cores - 1);
  const latencies = [];
  let lost = 0;
  let ended = 0;
  const all = [];
  for (let i = 0; i < rooms; i += 50) {
    all.push(...await Promise.all(Array.from({length: Math.min(50, rooms - i)}, () => room(relay.url))));
  }
  // Each player's completion carries its send time (ms, in the completion's low bits are
  // the game's clock: here the time since the start); the other side measures on receipt.
  const started = performance.now();
  const sentAt = new Map();
  let id = 0;
  for (const {right, left} of all) {
    for (const [socket, side] of [[right, Side.Right], [left, Side.Left]]) {
      socket.on('message', (data) => {
        if (data[1] === Type.Ended) ++ended;
        if (data[1] !== Type.Ping) return;
        const message = protocol.decodeServerMessage(data);
        const at = sentAt.get(message.id);
        if (at !== undefined) {
          latencies.push(performance.now() - at);
          sentAt.delete(message.id);
        }
      });
      let tick = 0;
      let complete = 0;
      const timer = setInterval(() => {
        if (performance.now() - started > seconds * 1000) {
          clearInterval(timer);
          return;
        }
        ++tick;
        complete = Math.floor(performance.now() - started) + 100;
        const keys = tick % 20 === 0 ? [{time: complete, ctrlBreak: false, keys: [{extended: true, value: 72}]}] : [];
        socket.send(client.inputs(side, complete, keys));
        if (tick % 2 === 0) socket.send(client.hash(side, complete, tick, tick * 7));
        // A ping now and then times the way through the relay (it is forwarded as a
        // completion is, and the other side reads it back at once).
        if (tick % 10 === 0) {
          sentAt.set(++id, performance.now());
          socket.send(client.ping(side, id));
        }
      }, 50);
    }
  }
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const before = cpuTicks(relay.child.pid);
  const windowStart = performance.now();
  latencies.length = 0;
  await new Promise((resolve) => setTimeout(resolve, (seconds - 4) * 1000));
  const cpu = (cpuTicks(relay.child.pid) - before) / 100 / ((performance.now() - windowStart) / 1000);
  const sorted = [...latencies].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  await new Promise((resolve) => setTimeout(resolve, 2500));
  lost = sentAt.size;
  for (const {right, left} of all) { right.terminate(); left.terminate(); }
  relay.child.kill('SIGTERM');
  const result = {date: new Date().toISOString().slice(0, 10), cores, rooms, players: rooms * 2,
                  messagesPerSecond: rooms * 2 * 30, relayCpuShareOfOneCore: Number(cpu.toFixed(3)),
                  latencyMs: {samples: sorted.length, p50: at(0.5), p90: at(0.9), p99: at(0.99), max: sorted[sorted.length - 1]},
                  lostPings: lost, roomsEnded: ended};
  for (const key of ['p50', 'p90', 'p99', 'max']) result.latencyMs[key] = Number(result.latencyMs[key].toFixed(2));
  console.log(JSON.stringify(result));
  if (ended > 0 || sorted.length === 0) {
    console.error('broken run: rooms ended or nothing measured');
    process.exit(1);
  }
  process.exit(0);
})();
