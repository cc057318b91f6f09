// A TCP proxy for the tests, between the pages and the relay on 127.0.0.1: every chunk in
// each direction is held back a random time (half of a round trip drawn between `fromMs`
// and `toMs`, so the jitter is real), in order, as a slow line delivers; drop() breaks
// every connection at once, as a lost network does, and new ones are taken as before.
'use strict';

const net = require('node:net');

class DelayProxy {
  constructor(targetPort, {fromMs = 20, toMs = 150} = {}) {
    this.targetPort = targetPort;
    this.fromMs = fromMs;
    this.toMs = toMs;
    this.pairs = new Set();
    this.server = net.createServer((client) => this.take(client));
  }

  listen() {
    return new Promise((resolve) => {
      this.server.listen(0, '127.0.0.1', () => {
        this.port = this.server.address().port;
        resolve(this.port);
      });
    });
  }

  take(client) {
    const upstream = net.connect(this.targetPort, '127.0.0.1');
    const pair = {client, upstream};
    this.pairs.add(pair);
    const end = () => {
      this.pairs.delete(pair);
      client.destroy();
      upstream.destroy();
    };
    for (const [from, to] of [[client, upstream], [upstream, client]]) {
      // One queue a direction, sent strictly in order: timers of different lengths may fire
      // out of the order they were set.
      const queue = [];
      let due = 0;
      let closed = false;
      const flush = () => {
        while (queue.length > 0 && queue[0].at <= Date.now()) {
          const {chunk} = queue.shift();
          if (!to.destroyed) to.write(chunk);
        }
        if (queue.length > 0) {
          setTimeout(flush, queue[0].at - Date.now());
        } else if (closed) {
          end();
        }
      };
      from.on('data', (chunk) => {
        const oneWay = (this.fromMs + Math.random() * (this.toMs - this.fromMs)) / 2;
        due = Math.max(due, Date.now() + oneWay);
        queue.push({at: due, chunk});
        if (queue.length === 1) setTimeout(flush, due - Date.now());
      });
      from.on('error', end);
      from.on('close', () => {
        closed = true;
        if (queue.length === 0) end();
      });
    }
  }

  // Breaks every open connection, both ends at once.
  drop() {
    for (const {client, upstream} of this.pairs) {
      client.destroy();
      upstream.destroy();
    }
    this.pairs.clear();
  }

  close() {
    this.drop();
    this.server.close();
  }
}

module.exports = {DelayProxy};
