// bench/online/catch-up-stall.js's watchers, in a process of their own: COUNT watchers join
// the room CODE on the relay at URL at once; prints one JSON line when all have CaughtUp:
// the messages each got before it and the milliseconds it took, from the first Join sent.
'use strict';

const protocol = require('../../online/server/protocol');
const {open} = require('./load');

const [url, code, countText] = process.argv.slice(2);
const {client, Type} = protocol;

(async () => {
  const sockets = await Promise.all(Array.from({length: Number(countText)}, () => open(url)));
  const startedAt = performance.now();
  const caughtUp = await Promise.all(sockets.map((socket) => new Promise((resolve, reject) => {
    let messages = 0;
    socket.on('message', (data) => {
      if (data[1] === Type.Ended) reject(new Error(`the room ended (${data[2]})`));
      if (data[1] !== Type.CaughtUp) {  // (Welcome, Start, the inputs, the latest completions)
        ++messages;
        return;
      }
      resolve({messages, ms: performance.now() - startedAt});
    });
    socket.send(client.join(code, null, protocol.JoinMode.Watch));
  })));
  console.log(JSON.stringify(caughtUp));
  process.exit(0);
})().catch((error) => {
  console.error(`watchers: ${error.message}`);
  process.exit(1);
});
