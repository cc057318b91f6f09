// One process of bench/online/load.js's simulated players: ROOMS rooms of two players on the
// relay at URL, each player sending a rally's messages (load.js says which). Tells its parent
// when every room has started, plays from its "go", and answers "count" with what it sent and
// received.
'use strict';

const protocol = require('../../online/server/protocol');
const {room, InputsEveryMs, HashEveryMs, PingEveryMs} = require('./load');

const [url, roomsText] = process.argv.slice(2);
const {client, Type, Side} = protocol;
const counts = {sent: 0, received: 0, ended: 0};

function play(socket, side, startedAt) {
  socket.on('message', (data) => {
    ++counts.received;
    // A room that ends tells both its players: it is counted at its creator.
    if (data[1] === Type.Ended && side === Side.Right) ++counts.ended;
  });
  const send = (bytes) => {
    socket.send(bytes);
    ++counts.sent;
  };
  const now = () => Math.floor(performance.now() - startedAt) + 100;
  // Each player's own phase, as real players have: timers started together would fire
  // together, and the relay would see every player's message at once.
  const every = (ms, what) => setTimeout(() => setInterval(what, ms), Math.random() * ms);
  let tick = 0;
  every(InputsEveryMs, () => {
    ++tick;
    const keys = tick % 10 === 0 ? [{time: now(), ctrlBreak: false, keys: [{extended: true, value: 72}]}] : [];
    send(client.inputs(side, now(), keys));
  });
  // A picture checkpoint in an Inputs of its own (version 1's Hash message, as often).
  every(HashEveryMs, () => send(client.inputs(side, now(), [], [{time: now(), version: tick, hash: tick * 7}])));
  let id = 0;
  every(PingEveryMs, () => send(client.ping(side, ++id)));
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
