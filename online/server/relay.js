// The relay: WebSocket connections (Node's `ws`) on an HTTP server, each limited in message
// size, message rate and bytes, each message checked against the protocol before a room
// sees it. A connection creates a room or joins one by its code; nothing lists the rooms.
// The creator draws the code (80 random bits), so that a proxy in front of several relays
// can send the creator and everyone who joins to the same relay by the code alone.
// A connection that breaks a rule is closed: a player's room ends with it, never another.
'use strict';

const {WebSocketServer} = require('ws');
const protocol = require('./protocol');
const {Room} = require('./room');
const {Queue} = require('./queue');

const {Type, EndReason, ProtocolError} = protocol;

// Every limit and time of the relay, in this one place (the tests give some of them shorter).
// Rooms, connections and memory agree with each other and with one core (bench/README.md,
// "The relay as a service"): 1,000 rooms of play fill a core; the most memory they can take
// is about 0.05 GiB to start with, 4.5 MiB for each room's timeline at its limit, and for
// each connection 30 kB and twice maxBuffered: 0.05 + 1,200 x 4.5 MiB + 4,800 x 0.53 MiB,
// 7.8 GiB, under paletki-online.service's MemoryMax of 8 GiB.
const Defaults = {
  reconnectMs: 15_000,        // how long a player's seat waits for its connection to come back
  helloMs: 10_000,            // how long a new connection may take to create or join a room
  heartbeatMs: 5_000,         // a connection that answers no ping within this is dead
  maxRooms: 1_200,            // what one core carries, and rooms not yet playing; more: more relays, by room code
  maxConnections: 4_800,      // both players of every room, and as many watchers
  maxWatchers: 32,            // per room
  maxTimelineBytes: 4 << 20,  // per room, of kept messages: hours of play (the clients replay that much)
  lifetimeMs: 6 * 3600_000,   // the longest a room lives
  // Bytes waiting to be sent to one slow connection (minutes of a room's play), and as many
  // again of live messages waiting behind its catch-up.
  maxBuffered: 256 << 10,
  messagesPerSecond: 120, messageBurst: 240,
  bytesPerSecond: 32 << 10, byteBurst: 64 << 10,
  // What a person can type, per side, over the game's own time (the clients count the same):
  // one for each key and Ctrl-Break, 32 more a second of game time, at most 64 saved up.
  keysPerSecond: 32, keyBurst: 64,
  // A side's keys may claim completeness this far past the real time since the start and the
  // input delay: game time keeps to real time in pauses and falls behind it in waits for the
  // other side, but a key pressed within D of a wait for a key moves it up to D ahead; this
  // covers that, clocks that run a little apart, and a start that reached a player late.
  aheadSlackMs: 10_000, aheadShare: 0.1,
  // A catch-up goes out in runs of this many bytes, one connection's run after another's,
  // each waiting for its socket to take the one before, and no more of them in one turn of
  // the event loop than the turn's bytes: a long timeline keeps no room waiting.
  catchUpSliceBytes: 8 << 10, catchUpTurnBytes: 64 << 10,
  // The queue of those who play anyone (queue.js): a place kept 10 minutes at most, as many
  // places as a core's rooms hold players, joins at a person's pace times many people.
  queueWaitMs: 600_000, maxQueued: 1_000, queueJoinsPerSecond: 50, queueJoinBurst: 200,
  log: null,                  // (line) => ..., the operator's log
};

// A token bucket: `rate` a second, at most `burst` saved up.
class Bucket {
  constructor(rate, burst) {
    this.rate = rate;
    this.burst = burst;
    this.level = burst;
    this.at = performance.now();
  }
  take(amount) {
    const now = performance.now();
    this.level = Math.min(this.burst, this.level + (now - this.at) * this.rate / 1000);
    this.at = now;
    if (this.level < amount) return false;
    this.level -= amount;
    return true;
  }
}

class Connection {
  constructor(relay, socket, raw) {
    this.relay = relay;
    this.socket = socket;  // the WebSocket
    this.raw = raw;        // its TCP socket, corked and written to directly by the catch-up
    this.room = null;
    this.role = null;
    this.done = false;  // ended or let go: nothing more is read from it
    this.alive = true;
    this.corked = false;
    // While the room's timeline is still going out to it: where it stands in it, and the
    // live messages that wait behind it.
    this.catchUp = null;
    this.held = [];
    this.heldBytes = 0;
    this.messages = new Bucket(relay.options.messagesPerSecond, relay.options.messageBurst);
    this.bytes = new Bucket(relay.options.bytesPerSecond, relay.options.byteBurst);
    this.helloTimer = setTimeout(() => this.close(), relay.options.helloMs);
    socket.on('message', (data, isBinary) => {
      try {
        this.received(data, isBinary);
      } catch (error) {
        this.relay.failed(error, this);  // as guarded() does, without a function a message
      }
    });
    socket.on('pong', () => { this.alive = true; });
    socket.on('close', () => this.guarded(() => this.closed()));
    // A frame too long, not masked or otherwise broken: ws closes the connection after this.
    socket.on('error', (error) => this.guarded(() => {
      if (!this.done) this.misbehaved(error.code || 'a broken frame');
    }));
  }

  // Runs what a connection's event does; a fault of the relay's own in it ends this
  // connection's room (it may be left half changed), never the relay and its other rooms.
  guarded(what) {
    try {
      what();
    } catch (error) {
      this.relay.failed(error, this);
    }
  }

  attach(room, role) {
    clearTimeout(this.helloTimer);
    this.room = room;
    this.role = role;
  }

  detach() {
    this.room = null;
    this.done = true;
    this.stopCatchUp();
  }

  get isPlayer() {
    return this.room !== null && this.role !== protocol.Role.Watcher;
  }

  get open() {
    return this.socket.readyState === this.socket.OPEN;
  }

  // A live message. While the connection catches up it waits behind the timeline (a
  // completion alone is not kept: the catch-up ends with each side's latest).
  send(bytes, completionOnly = false) {
    if (this.catchUp === null) {
      this.write(bytes);
    } else if (!completionOnly) {
      this.heldBytes += bytes.length;
      if (this.heldBytes > this.relay.options.maxBuffered) {
        this.tooSlow();
        return;
      }
      this.held.push(bytes);
    }
  }

  // Sent now, in one write with everything else sent to it in this turn of the event loop.
  write(bytes) {
    if (!this.open) return;
    if (this.socket.bufferedAmount > this.relay.options.maxBuffered) {
      this.tooSlow();
      return;
    }
    this.relay.cork(this);
    this.socket.send(bytes, {binary: true});
  }

  // Too slow to follow: it is dropped as a lost connection, never waited for.
  tooSlow() {
    this.stopCatchUp();
    this.socket.terminate();
  }

  // --- Catching up on a room's timeline ---

  startCatchUp(room) {
    this.catchUp = {room, at: 0};
    this.relay.catchingUp.add(this);
    this.catchUpSlice();  // a short timeline goes out at once
  }

  // One run of the timeline, written to the TCP socket as the frames lie in it (ws writes
  // nothing of its own in between: it queues nothing without compression, and the run ends
  // on a frame's end). Done with it, each side's latest completion and CaughtUp follow, and
  // then the live messages that waited. The bytes it wrote of the timeline.
  catchUpSlice() {
    const catchUp = this.catchUp;
    if (catchUp === null) return 0;
    if (!this.open || this.done) {
      this.stopCatchUp();
      return 0;
    }
    const timeline = catchUp.room.timeline;
    const from = catchUp.at;
    if (catchUp.at < timeline.length) {
      const end = timeline.sliceEnd(catchUp.at, this.relay.options.catchUpSliceBytes);
      this.relay.cork(this);
      this.raw.write(timeline.slice(catchUp.at, end));
      catchUp.at = end;
    }
    const wrote = catchUp.at - from;
    if (catchUp.at < timeline.length) {
      if (this.raw.writableNeedDrain) {
        // Its socket holds enough: the next run once it took this one.
        this.relay.catchingUp.delete(this);
        this.raw.once('drain', () => this.guarded(() => {
          if (this.catchUp !== catchUp) return;
          this.relay.catchingUp.add(this);
          this.relay.scheduleCatchUp();
        }));
      } else {
        this.relay.scheduleCatchUp();
      }
      return wrote;
    }
    this.stopCatchUp();
    for (const bytes of catchUp.room.caughtUp()) this.write(bytes);
    const held = this.held;
    this.held = [];
    this.heldBytes = 0;
    for (const bytes of held) this.write(bytes);
    return wrote;
  }

  stopCatchUp() {
    if (this.catchUp === null) return;
    this.catchUp = null;
    this.relay.catchingUp.delete(this);
  }

  close() {
    clearTimeout(this.helloTimer);
    if (this.open) this.socket.close(1000);
  }

  // Says why it ends, then closes; the room has let go of it.
  endWith(reason, side = protocol.NoSide, bytes = protocol.encodeEnded(reason, side)) {
    this.detach();
    this.held = [];
    this.write(bytes);
    this.close();
  }

  // Broke a rule: a player's room ends with it, anyone else is closed alone. The reason
  // goes to the operator's log with the room's role only, no address or code.
  misbehaved(reason) {
    this.relay.log(`closing a ${this.isPlayer ? 'player' : 'connection'}: ${reason}`);
    if (this.isPlayer) {
      this.room.end(EndReason.BadData, this.role);
    } else {
      if (this.room) this.room.lost(this);
      this.endWith(EndReason.BadData);
    }
  }

  received(data, isBinary) {
    if (this.done) return;
    const bytes = Buffer.isBuffer(data) ? data : Buffer.concat(data);
    if (!isBinary) {
      this.misbehaved('a text frame');
      return;
    }
    if (!this.messages.take(1) || !this.bytes.take(bytes.length)) {
      this.misbehaved('over the rate limit');
      return;
    }
    let message;
    try {
      message = protocol.decodeClientMessage(bytes);
    } catch (error) {
      if (!(error instanceof ProtocolError)) {
        this.relay.log(`a message not read: ${error.stack || error}`);
        this.misbehaved('a message the relay could not read');
      } else if (error.otherVersion && this.room === null) {
        this.endWith(EndReason.OldVersion);
      } else {
        this.misbehaved(error.message);
      }
      return;
    }
    const queueing = message.type === Type.Queue || message.type === Type.Cancel;
    if (queueing && this.role !== null) {
      // A room's connection has no place in the queue: a player broke its room's rules, a
      // watcher is told so alone.
      if (this.isPlayer) {
        this.misbehaved('a queue request from a room');
      } else {
        this.room.lost(this);
        this.endWith(EndReason.NotQueued);
      }
    } else if (this.role === null) {
      this.relay.hello(this, message);
    } else if (this.isPlayer) {
      const broken = this.room.fromPlayer(this.role, message, bytes);
      if (broken) this.misbehaved(broken);
    } else if (message.type === Type.Leave) {
      this.room.lost(this);
      this.endWith(EndReason.Left);
    } else {
      this.misbehaved('a watcher sending');
    }
  }

  closed() {
    clearTimeout(this.helloTimer);
    this.stopCatchUp();
    this.relay.connections.delete(this);
    this.relay.queue.forget(this);
    if (this.room) this.room.lost(this);
    this.room = null;
  }
}

// The path of an HTTP request's target, whatever it holds (a path, an absolute URL, or
// bytes that are no URL at all): what comes before its query.
function requestPath(target) {
  if (typeof target !== 'string') return '';
  const query = target.indexOf('?');
  return query < 0 ? target : target.slice(0, query);
}

// Answers an upgrade the relay does not take, and closes.
function refuse(socket, status, text) {
  if (socket.writable) socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  else socket.destroy();
}

class Relay {
  constructor(options = {}) {
    this.options = {...Defaults, ...options};
    this.rooms = new Map();
    this.connections = new Set();
    this.catchingUp = new Set();  // connections with a run of a timeline to be sent next
    this.catchUpScheduled = false;
    this.corked = [];
    this.uncork = () => {
      const corked = this.corked;
      this.corked = [];
      for (const connection of corked) {
        connection.corked = false;
        connection.raw.uncork();
      }
    };
    this.sockets = new WebSocketServer({noServer: true, maxPayload: protocol.MaxMessageBytes, perMessageDeflate: false,
                                        clientTracking: false});
    this.heartbeat = setInterval(() => this.beat(), this.options.heartbeatMs);
    this.queue = new Queue(this.options, new Bucket(this.options.queueJoinsPerSecond, this.options.queueJoinBurst));
  }

  log(line) {
    if (this.options.log) this.options.log(line);
  }

  // A fault of the relay's own while it handled one connection's event: that connection's
  // room ends (the relay closing it, as far as its players can tell), the rest goes on.
  failed(error, connection) {
    this.log(`a fault, its room ended: ${error && error.stack || error}`);
    const room = connection.room;
    try {
      if (room) room.end(EndReason.Closing);
      else connection.endWith(EndReason.Closing);
    } catch (again) {
      this.log(`a fault ending the room: ${again && again.stack || again}`);
      if (room) room.abandon();
      connection.socket.terminate();
    }
  }

  // The messages for one connection in one turn of the event loop go out in one write: its
  // TCP socket is corked at the first, and uncorked once the turn's events are handled.
  cork(connection) {
    if (connection.corked) return;
    connection.corked = true;
    connection.raw.cork();
    if (this.corked.push(connection) === 1) setImmediate(this.uncork);
  }

  // Runs of the catch-ups' timelines, a turn's bytes of them, the connection that waited
  // longest first; the connections' events are handled between the turns.
  scheduleCatchUp() {
    if (this.catchUpScheduled) return;
    this.catchUpScheduled = true;
    setImmediate(() => {
      this.catchUpScheduled = false;
      let left = this.options.catchUpTurnBytes;
      for (let runs = 0; left > 0 && this.catchingUp.size > 0 && runs < 10_000; ++runs) {
        const [connection] = this.catchingUp;
        this.catchingUp.delete(connection);
        this.catchingUp.add(connection);  // behind the others for its next run
        connection.guarded(() => { left -= connection.catchUpSlice(); });
      }
      if (this.catchingUp.size > 0) this.scheduleCatchUp();
    });
  }

  // Takes the WebSocket upgrades of an HTTP server whose path ends in "/online"; any other
  // request, however malformed, is answered and closed.
  attach(server) {
    server.on('upgrade', (request, socket, head) => {
      // A connection reset before the answer is nothing to end the relay for.
      socket.on('error', () => socket.destroy());
      try {
        if (!requestPath(request.url).endsWith('/online')) {
          refuse(socket, 404, 'Not Found');
          return;
        }
        if (this.connections.size >= this.options.maxConnections) {
          refuse(socket, 503, 'Service Unavailable');
          return;
        }
        this.sockets.handleUpgrade(request, socket, head, (ws) => {
          this.connections.add(new Connection(this, ws, socket));
        });
      } catch (error) {
        this.log(`an upgrade not taken: ${error && error.stack || error}`);
        refuse(socket, 400, 'Bad Request');
      }
    });
  }

  hello(connection, message) {
    if (message.type === Type.Queue || message.type === Type.Cancel) {
      clearTimeout(connection.helloTimer);
      if (message.type === Type.Queue) this.queue.join(connection);
      else this.queue.cancel(connection);
    } else if (this.queue.holds(connection)) {
      this.queue.forget(connection);
      connection.misbehaved('a room asked for from the queue');
    } else if (message.type === Type.Create) {
      if (this.rooms.size >= this.options.maxRooms) {
        connection.endWith(EndReason.Full);
        return;
      }
      if (this.rooms.has(message.code)) {
        connection.endWith(EndReason.CodeTaken);
        return;
      }
      const room = new Room(message.code, this.options, (ended) => this.rooms.delete(ended.code));
      this.rooms.set(room.code, room);
      room.seatCreator(connection);
    } else if (message.type === Type.Join) {
      const room = this.rooms.get(message.code);
      if (!room) {
        connection.endWith(EndReason.NoSuchRoom);
        return;
      }
      room.join(connection, message.token, message.mode === protocol.JoinMode.Watch);
    } else {
      connection.misbehaved('neither create nor join first');
    }
  }

  // Drops the connections that answered no ping since the last beat: a silently broken
  // connection is a lost one, so the other player hears of it.
  beat() {
    for (const connection of this.connections) {
      if (!connection.alive) {
        connection.socket.terminate();
        continue;
      }
      connection.alive = false;
      if (connection.open) connection.socket.ping();
    }
  }

  // Ends every room (the players are told the server is closing) and stops.
  close() {
    clearInterval(this.heartbeat);
    this.queue.close();
    for (const room of [...this.rooms.values()]) room.end(EndReason.Closing);
    this.uncork();  // the Ended messages out before the sockets go
    for (const connection of this.connections) connection.socket.terminate();
  }
}

module.exports = {Relay, Defaults};
