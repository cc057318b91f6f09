// One process of bench/online/load.js's simulated players: ROOMS rooms of two players on the
// relay at URL, each player sending a rally's messages (load.js says which). Tells its parent
// when every room has started, plays from its "go", and answers "count" with what it sent and
// received.
'use strict';

const protocol = require('../../online/server/protocol');
const {room} = require('./load');

const [url, roomsText] = process.argv.slice(2);
const {client, Type} = protocol;
const counts = {sent: 0, received: 0, ended: 0};

function play(socket, side, startedAt) {
  socket.on('message', (data) => {
    ++counts.received;
    if (data[1] === Type.Ended) ++counts.ended;
  });
  const send = (bytes) => {
    socket.send(bytes);
    ++counts.sent;
  };
  const now = () => Math.floor(performance.now() - startedAt) + 100;
  let tick = 0;
  setInterval(() => {
    ++tick;
    const keys = tick % 10 === 0 ? [{time: now(), ctrlBreak: false, keys: [{extended: true, value: 72}]}] : [];
    send(client.inputs(side, now(), keys));
  }, 30);
  setInterval(() => send(client.hash(side, now(), tick, tick * 7)), 100);
  let id = 0;
  setInterval(() => send(client.ping(side, ++id)), 500);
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
