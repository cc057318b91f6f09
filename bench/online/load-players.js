// One process of bench/online/load.js's simulated players: ROOMS rooms of two players on the
// relay at URL, each player sending a rally's messages (load.js says which). Tells its parent
// when every room has started, plays from its "go", and answers "count" with what it sent and
// received.
'use strict';

const protocol = require('../../online/server/protocol');
const {room, KeysPerSecond} = require('./load');

const [url, roomsText, inputsEveryText] = process.argv.slice(2);
const inputsEveryMs = Number(inputsEveryText);
const {client, Type, Side} = protocol;
const counts = {sent: 0, bytes: 0, received: 0, ended: 0};

function play(socket, side, startedAt) {
  socket.on('message', (data) => {
    ++counts.received;
    // A room that ends tells both its players: it is counted at its creator.
    if (data[1] === Type.Ended && side === Side.Right) ++counts.ended;
  });
  const send = (bytes) => {
    socket.send(bytes);
    ++counts.sent;
    counts.bytes += bytes.length;
  };
  const now = () => Math.floor(performance.now() - startedAt) + 100;
  // Each player's own phase, as real players have: timers started together would fire
  // together, and the relay would see every player's message at once.
  const every = (ms, what) => setTimeout(() => setInterval(what, ms), Math.random() * ms);
  // Its completion every inputsEveryMs, a picture checkpoint riding in one of them every
  // 100 ms of game time.
  let complete = 0;
  let checkpointAt = 100;
  every(inputsEveryMs, () => {
    complete = Math.max(complete, now());
    const checkpoints = [];
    if (complete >= checkpointAt) {
      checkpoints.push({time: checkpointAt, version: checkpointAt, hash: checkpointAt * 7});
      checkpointAt += 100 * Math.ceil((complete + 1 - checkpointAt) / 100);
    }
    send(client.inputs(side, complete, [], checkpoints));
  });
  // A key at random times, KeysPerSecond on average, as a message of its own (later than
  // what its side said was complete).
  const key = () => {
    const time = complete = Math.max(complete + 1, now());
    send(client.inputs(side, time, [{time, ctrlBreak: false, keys: [{extended: true, value: 72}]}]));
    setTimeout(key, (0.5 + Math.random()) * 1000 / KeysPerSecond);
  };
  setTimeout(key, Math.random() * 1000 / KeysPerSecond);
}

// Nothing outlives the benchmark that started it.
process.on('disconnect', () => process.exit(0));

(async () => {
  const rooms = Number(roomsText);
  const players = [];
  for (let i = 0; i < rooms; i += 50) {
    for (const pair of await Promise.all(Array.from({length: Math.min(50, rooms - i)}, () => room(url)))) players.push(...pair);
  }
  // Every process's rooms are open before any plays: a relay busy with play would be slow
  // to open the rest.
  process.once('message', () => {
    const startedAt = performance.now();
    for (const [socket, side] of players) play(socket, side, startedAt);
    process.on('message', () => process.send({...counts}));
  });
  process.send('ready');
})().catch((error) => {
  console.error(`simulated players: ${error.message}`);
  process.exit(1);
});
