// The probe rooms' pings: the two players of each probe room (or the two ends of any
// connection that carries Ping messages) ping each other every EveryMs while something else
// loads the relay, each ping timed from the send to the other end's receipt (one clock: both
// ends are in this process). Used by relay-load.js and catch-up-stall.js.
'use strict';

const {client, Type} = require('../../online/server/protocol');

const EveryMs = 20;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// pairs: [[[socket, side], [socket, side]], ...]. Only the pings sent between start() and
// stop() count, wherever they arrive. arrivals: [{at (performance.now()), ms}], as they
// come; stop() gives a ping its last second to arrive, ends the pings and resolves to
// {arrivals, latencies, sent, lost}.
function probe(pairs) {
  const arrivals = [];
  const sentAt = new Map();
  const timers = [];
  let id = 0;
  let measuring = false;
  let sent = 0;
  for (const [[a, aSide], [b, bSide]] of pairs) {
    for (const [from, side, to] of [[a, aSide, b], [b, bSide, a]]) {
      to.on('message', (data) => {
        if (data[1] !== Type.Ping) return;
        const at = sentAt.get(data.readUInt32LE(3));
        if (at === undefined) return;
        sentAt.delete(data.readUInt32LE(3));
        const now = performance.now();
        arrivals.push({at: now, ms: now - at});
      });
      const timer = setInterval(() => {
        ++id;
        if (measuring) {
          sentAt.set(id, performance.now());
          ++sent;
        }
        from.send(client.ping(side, id));
      }, EveryMs);
      timers.push(timer);
      from.once('close', () => clearInterval(timer));
    }
  }
  return {
    arrivals,
    start() { measuring = true; },
    async stop() {
      measuring = false;
      await sleep(1000);
      timers.forEach(clearInterval);
      return {arrivals, latencies: arrivals.map((arrival) => arrival.ms), sent, lost: sent - arrivals.length};
    },
  };
}

module.exports = {EveryMs, probe};
