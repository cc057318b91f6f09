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

const {Type, EndReason, ProtocolError} = protocol;

const Defaults = {
  reconnectMs: 15_000,        // how long a player's seat waits for its connection to come back
  helloMs: 10_000,            // how long a new connection may take to create or join a room
  heartbeatMs: 5_000,         // a connection that answers no ping within this is dead
  maxRooms: 10_000,
  maxConnections: 30_000,
  maxWatchers: 32,            // per room
  maxHistoryBytes: 8 << 20,   // per room: hours of play
  lifetimeMs: 6 * 3600_000,   // the longest a room lives
  maxBuffered: 1 << 20,       // bytes waiting to be sent to one slow connection
  messagesPerSecond: 120, messageBurst: 240,
  bytesPerSecond: 32 << 10, byteBurst: 64 << 10,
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
  constructor(relay, socket) {
    this.relay = relay;
    this.socket = socket;
    this.room = null;
    this.role = null;
    this.done = false;  // ended or let go: nothing more is read from it
    this.alive = true;
    this.messages = new Bucket(relay.options.messagesPerSecond, relay.options.messageBurst);
    this.bytes = new Bucket(relay.options.bytesPerSecond, relay.options.byteBurst);
    this.helloTimer = setTimeout(() => this.close(), relay.options.helloMs);
    socket.on('message', (data, isBinary) => this.received(data, isBinary));
    socket.on('pong', () => { this.alive = true; });
    socket.on('close', () => this.closed());
    // A frame too long, not masked or otherwise broken: ws closes the connection after this.
    socket.on('error', (error) => {
      if (!this.done) this.misbehaved(error.code || 'a broken frame');
    });
  }

  attach(room, role) {
    clearTimeout(this.helloTimer);
    this.room = room;
    this.role = role;
  }

  detach() {
    this.room = null;
    this.done = true;
  }

  get isPlayer() {
    return this.room !== null && this.role !== protocol.Role.Watcher;
  }

  send(bytes) {
    if (this.socket.readyState !== this.socket.OPEN) return;
    if (this.socket.bufferedAmount > this.relay.options.maxBuffered) {
      // Too slow to follow: it is dropped as a lost connection, never waited for.
      this.socket.terminate();
      return;
    }
    this.socket.send(bytes, {binary: true});
  }

  close() {
    clearTimeout(this.helloTimer);
    if (this.socket.readyState === this.socket.OPEN) this.socket.close(1000);
  }

  // Says why it ends, then closes; the room has let go of it.
  endWith(reason, side = protocol.NoSide, bytes = protocol.encodeEnded(reason, side)) {
    this.detach();
    this.send(bytes);
    this.close();
  }

  // Broke a rule: a player's room ends with it, anyone else is closed alone. The reason
  // goes to the operator's log with the room's role only, no address or code.
  misbehaved(reason) {
    if (this.relay.options.log) this.relay.options.log(`closing a ${this.isPlayer ? 'player' : 'connection'}: ${reason}`);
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
      if (!(error instanceof ProtocolError)) throw error;
      if (error.otherVersion && this.room === null) {
        this.endWith(EndReason.OldVersion);
      } else {
        this.misbehaved(error.message);
      }
      return;
    }
    if (this.role === null) {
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
    this.relay.connections.delete(this);
    if (this.room) this.room.lost(this);
    this.room = null;
  }
}

class Relay {
  constructor(options = {}) {
    this.options = {...Defaults, ...options};
    this.rooms = new Map();
    this.connections = new Set();
    this.sockets = new WebSocketServer({noServer: true, maxPayload: protocol.MaxMessageBytes, perMessageDeflate: false,
                                        clientTracking: false});
    this.heartbeat = setInterval(() => this.beat(), this.options.heartbeatMs);
  }

  // Takes the WebSocket upgrades of an HTTP server whose path ends in "/online".
  attach(server) {
    server.on('upgrade', (request, socket, head) => {
      const path = new URL(request.url, 'http://relay').pathname;
      if (!path.endsWith('/online') || this.connections.size >= this.options.maxConnections) {
        socket.end('HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n');
        return;
      }
      this.sockets.handleUpgrade(request, socket, head, (ws) => {
        this.connections.add(new Connection(this, ws));
      });
    });
  }

  hello(connection, message) {
    if (message.type === Type.Create) {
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
      if (connection.socket.readyState === connection.socket.OPEN) connection.socket.ping();
    }
  }

  // Ends every room (the players are told the server is closing) and stops.
  close() {
    clearInterval(this.heartbeat);
    for (const room of [...this.rooms.values()]) room.end(EndReason.Closing);
    for (const connection of this.connections) connection.socket.terminate();
  }
}

module.exports = {Relay, Defaults};
