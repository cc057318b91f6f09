// The queue of players waiting for anyone to play: the first two are paired into a new
// room, whose code the relay draws (80 random bits, as a client draws one); the one who
// waited longer opens it and plays the right side, the other joins it, both as from a
// room's link. It holds connections only, no names, and lists nothing. A place is kept at
// most `queueWaitMs`; after a pairing the connection has said all it can and is closed
// after `helloMs` if the client has not closed it first.
'use strict';

const protocol = require('./protocol');

const {EndReason, PairedRole} = protocol;

class Queue {
  // joins: a bucket of the relay's rate of queue joins (its take(1) says whether one more
  // may come now).
  constructor(options, joins) {
    this.options = options;
    this.joins = joins;
    this.waiting = new Map();  // connection -> its timer, in the order they came
    this.paired = new Map();   // connection -> the timer that closes it
  }

  get size() {
    return this.waiting.size;
  }

  holds(connection) {
    return this.waiting.has(connection) || this.paired.has(connection);
  }

  // A Queue message from a connection in no room.
  join(connection) {
    if (this.holds(connection)) {
      // One place a connection; a second Queue, or one after its pairing, ends it.
      this.forget(connection);
      connection.endWith(EndReason.NotQueued);
      return;
    }
    // Bounded by all it holds: the one waiting, and the pairs not yet gone to their room.
    if (this.waiting.size + this.paired.size >= this.options.maxQueued || !this.joins.take(1)) {
      connection.endWith(EndReason.Full);
      return;
    }
    this.waiting.set(connection, setTimeout(() => this.waitOver(connection), this.options.queueWaitMs));
    connection.write(protocol.encodeQueued());
    this.pairUp();
  }

  // A Cancel: the place given up, said by closing; without a place (never queued, or
  // already paired), the connection is told there is none.
  cancel(connection) {
    const waited = this.waiting.has(connection);
    this.forget(connection);
    if (waited) connection.close();
    else connection.endWith(EndReason.NotQueued);
  }

  // The connection closed, or went elsewhere.
  forget(connection) {
    clearTimeout(this.waiting.get(connection));
    clearTimeout(this.paired.get(connection));
    this.waiting.delete(connection);
    this.paired.delete(connection);
  }

  waitOver(connection) {
    this.forget(connection);
    connection.endWith(EndReason.QueueWaitOver);
  }

  // The first two waiting, while both are still open: one that has just closed (its close
  // not yet handled) is dropped, and the other keeps its place at the head.
  pairUp() {
    while (this.waiting.size >= 2) {
      const [older, younger] = this.waiting.keys();
      const gone = [older, younger].find((connection) => !connection.open);
      if (gone) {
        this.forget(gone);
        continue;
      }
      const code = protocol.randomCode();
      for (const [connection, role] of [[older, PairedRole.Creator], [younger, PairedRole.Guest]]) {
        this.forget(connection);
        this.paired.set(connection, setTimeout(() => {
          this.forget(connection);
          connection.close();
        }, this.options.helloMs));
        connection.write(protocol.encodePaired(code, role));
      }
    }
  }

  // The relay closes: those waiting are told so.
  close() {
    for (const connection of [...this.paired.keys()]) this.forget(connection);
    for (const connection of [...this.waiting.keys()]) {
      this.forget(connection);
      connection.endWith(EndReason.Closing);
    }
  }
}

module.exports = {Queue};
