// One room: the two seats (the creator's, right, and the guest's, left), its watchers, and
// its timeline (the start and every message of either side with keys in it, as they were
// sent), kept in memory only, for a player who comes back and for a watcher who catches up.
// A room checks what its players send against what they sent before and against what a
// person can type; a player who breaks the rules ends the room, and only this room.
'use strict';

const crypto = require('node:crypto');
const protocol = require('./protocol');
const {Timeline} = require('./timeline');

const {Type, Side, Role, PeerState, LeaveReason, EndReason, Final} = protocol;

// How a message reaches the room: kept in its timeline, a completion alone (not kept), or
// live only.
const Told = {Kept: 0, CompletionOnly: 1, Live: 2};

function newToken() {
  return crypto.randomBytes(protocol.TokenLength);
}

function sameToken(a, b) {
  return a.length === b.length && crypto.timingSafeEqual(a, b);
}

class Seat {
  constructor(side) {
    this.side = side;
    this.token = null;  // set once the seat is taken; only its holder may take it back
    this.connection = null;
    this.complete = 0;
    this.keptComplete = 0;  // the completion of its last message in the timeline
    this.final = false;
    this.keys = null;       // the key budget: {level (thousandths of a key), at (game time)}
    this.finished = false;
    this.awayTimer = null;
  }
  get taken() { return this.token !== null; }
}

class Room {
  // limits: the relay's (Defaults in relay.js); onEnd(room) when it ends.
  constructor(code, limits, onEnd) {
    this.code = code;
    this.limits = limits;
    this.onEnd = onEnd;
    this.seats = [new Seat(Side.Right), new Seat(Side.Left)];
    this.watchers = new Set();
    this.started = null;  // {at, delay}
    this.timeline = new Timeline(limits.maxTimelineBytes);
    this.ended = false;
    this.left = false;  // the relay let go of it
    this.lifetimeTimer = this.after(limits.lifetimeMs, () => this.end(EndReason.TooLong));
  }

  // A timer of this room; a fault of the relay's own in it ends this room, never the relay.
  after(ms, what) {
    return setTimeout(() => {
      try {
        what();
      } catch (error) {
        if (this.limits.log) this.limits.log(`a fault, its room ended: ${error && error.stack || error}`);
        this.abandon();
      }
    }, ms);
  }

  // --- Arrivals ---

  seatCreator(connection) {
    this.take(this.seats[Side.Right], connection);
  }

  // A connection that asked for this room: back to its seat with its token, the guest's
  // seat while nobody has taken it (unless it only watches), else a watcher.
  join(connection, token, watchOnly) {
    const seat = this.seats.find((s) => s.taken && sameToken(s.token, token));
    if (seat) {
      this.comeBack(seat, connection);
    } else if (!watchOnly && !this.seats[Side.Left].taken) {
      this.take(this.seats[Side.Left], connection);
      this.tellAllBut(connection, protocol.encodePeer(Side.Left, PeerState.Joined));
    } else if (this.watchers.size < this.limits.maxWatchers) {
      this.watchers.add(connection);
      connection.attach(this, Role.Watcher);
      connection.send(this.welcome(Role.Watcher, null));
      this.sendTimeline(connection);
    } else {
      connection.endWith(EndReason.Full);
    }
  }

  take(seat, connection) {
    seat.token = newToken();
    seat.connection = connection;
    connection.attach(this, seat.side);
    connection.send(this.welcome(seat.side, seat.token));
    this.sendTimeline(connection);
  }

  comeBack(seat, connection) {
    const old = seat.connection;
    if (old) {
      old.detach();
      old.close();
    }
    clearTimeout(seat.awayTimer);
    seat.awayTimer = null;
    seat.connection = connection;
    connection.attach(this, seat.side);
    connection.send(this.welcome(seat.side, seat.token));
    this.sendTimeline(connection);
    this.tellAllBut(connection, protocol.encodePeer(seat.side, PeerState.Back));
  }

  welcome(role, token) {
    const other = role === Role.Watcher ? null : this.seats[1 - role];
    return protocol.encodeWelcome({
      code: this.code, role, token,
      peerPresent: other ? other.connection !== null : this.seats.every((s) => s.connection !== null),
      started: this.started !== null,
      rightComplete: this.seats[Side.Right].complete,
      leftComplete: this.seats[Side.Left].complete,
    });
  }

  sendTimeline(connection) {
    connection.startCatchUp(this);
  }

  // What a catch-up ends with, once the timeline went out: each side's latest completion
  // where it is past that of its last message kept, then CaughtUp.
  caughtUp() {
    const last = [];
    for (const seat of this.seats) {
      if (seat.complete > seat.keptComplete) last.push(protocol.client.inputs(seat.side, seat.complete));
    }
    last.push(protocol.encodeCaughtUp());
    return last;
  }

  // --- Messages of a seated player (already decoded and checked on their own) ---

  // Returns what breaks the room's rules in the message, if anything: the caller ends the
  // room then.
  fromPlayer(side, message, bytes) {
    if (message.side !== undefined && message.side !== side) return 'the other side\'s message';
    const seat = this.seats[side];
    const other = this.seats[1 - side];
    switch (message.type) {
      case Type.Start:
        if (side !== Side.Right || this.started || !other.taken) return 'a start out of turn';
        this.started = {at: performance.now(), delay: message.delay};
        for (const each of this.seats) each.keys = {level: this.limits.keyBurst * 1000, at: 0};
        this.keep(bytes);
        this.tellAllBut(seat.connection, bytes, Told.Kept);
        return null;
      case Type.Inputs: {
        const wrong = this.acceptInputs(seat, message);
        if (wrong) return wrong;
        const completionOnly = message.times.length === 0;
        if (!completionOnly) {
          seat.keptComplete = message.completeTo;
          if (!this.keep(bytes)) return null;
        }
        this.tellAllBut(seat.connection, bytes, completionOnly ? Told.CompletionOnly : Told.Kept);
        return null;
      }
      case Type.Ping:
      case Type.Pong:
        if (other.connection) other.connection.send(bytes);
        return null;
      case Type.Leave:
        this.leave(seat, message.reason);
        return null;
      default:
        return 'not a player\'s message';
    }
  }

  // Keys neither in the past (at or before what the side already said was complete) nor
  // claimed complete further ahead than its game can be; nothing after its final word.
  acceptInputs(seat, message) {
    if (!this.started) return 'keys before the start';
    if (seat.final) return 'keys after the final word';
    if (message.completeTo < seat.complete) return 'a completion going back';
    if (message.times.length > 0 && message.times[0] <= seat.complete) return 'keys in the past';
    if (message.completeTo === Final) {
      seat.final = true;
    } else if (message.completeTo > (performance.now() - this.started.at) * (1 + this.limits.aheadShare) +
                                    this.started.delay + this.limits.aheadSlackMs) {
      return `keys claimed complete too far ahead (${message.completeTo} ms at ` +
             `${Math.round(performance.now() - this.started.at)} ms)`;
    }
    if (message.keys > 0 && !this.withinKeyBudget(seat.keys, message)) return 'keys beyond what a person can type';
    seat.complete = message.completeTo;
    return null;
  }

  // The side's key budget over game time, refilled up to the message's first input with its
  // cap, then by the rest of the message's time span without it: never stricter than
  // counting input by input, as the clients do, and more lenient only by one message's span.
  // In whole thousandths of a key, as the clients count: keysPerSecond of them come with
  // each millisecond, and no rounding makes a key at the budget's very edge fit on one
  // side and not on the other.
  withinKeyBudget(budget, message) {
    const first = message.times[0];
    const last = message.times[message.times.length - 1];
    const most = this.limits.keyBurst * 1000;
    let level = Math.min(most, budget.level + (first - budget.at) * this.limits.keysPerSecond);
    level += (last - first) * this.limits.keysPerSecond - message.keys * 1000;
    if (level < 0) return false;
    budget.level = Math.min(most, level);
    budget.at = last;
    return true;
  }

  // Keeps the message for later arrivals; a timeline beyond the room's limit ends it.
  // Whether the room goes on.
  keep(bytes) {
    this.timeline.append(bytes);
    if (this.timeline.messageBytes <= this.limits.maxTimelineBytes) return true;
    this.end(EndReason.TooLong);
    return false;
  }

  leave(seat, reason) {
    if (reason === LeaveReason.GameOver) {
      // The game ended on this side; the other may be a little behind it and finishes on
      // the keys it already has.
      seat.finished = true;
      const connection = seat.connection;
      seat.connection = null;
      if (connection) {
        connection.detach();
        connection.close();
      }
      if (this.seats.every((s) => s.finished || !s.taken)) {
        this.end(EndReason.GameOver);
      } else {
        this.startAway(this.seats[1 - seat.side], EndReason.StayedAway);
      }
      return;
    }
    if (reason === LeaveReason.BadData) {
      this.end(EndReason.BadData, 1 - seat.side);
    } else {
      this.end(reason === LeaveReason.PicturesDiffer ? EndReason.PicturesDiffer : EndReason.Left, seat.side);
    }
  }

  // --- Departures ---

  // A connection of this room closed (or was dropped as dead or slow).
  lost(connection) {
    if (this.watchers.delete(connection)) return;
    const seat = this.seats.find((s) => s.connection === connection);
    if (!seat) return;
    seat.connection = null;
    if (seat.finished) return;
    this.tellAllBut(null, protocol.encodePeer(seat.side, PeerState.Lost));
    this.startAway(seat, EndReason.StayedAway);
  }

  startAway(seat, reason) {
    if (seat.awayTimer) return;
    seat.awayTimer = this.after(this.limits.reconnectMs, () => this.end(reason, seat.side));
  }

  // Ends the room for everyone in it, saying why (and whose side it concerns).
  end(reason, side = protocol.NoSide) {
    if (this.ended) return;
    this.ended = true;
    clearTimeout(this.lifetimeTimer);
    const ended = protocol.encodeEnded(reason, side);
    for (const seat of this.seats) {
      clearTimeout(seat.awayTimer);
      if (seat.connection) seat.connection.endWith(reason, side, ended);
      seat.connection = null;
    }
    for (const watcher of this.watchers) watcher.endWith(reason, side, ended);
    this.watchers.clear();
    this.timeline = new Timeline(0);
    this.gone();
  }

  // The last resort after a fault of the relay's own in this room: its connections dropped
  // without a word, its timers stopped, the relay rid of it.
  abandon() {
    this.ended = true;
    clearTimeout(this.lifetimeTimer);
    const connections = [...this.watchers];
    for (const seat of this.seats) {
      clearTimeout(seat.awayTimer);
      if (seat.connection) connections.push(seat.connection);
      seat.connection = null;
    }
    this.watchers.clear();
    for (const connection of connections) {
      connection.detach();
      connection.socket.terminate();
    }
    this.timeline = new Timeline(0);
    this.gone();
  }

  // The relay lets go of it, once.
  gone() {
    if (this.left) return;
    this.left = true;
    this.onEnd(this);
  }

  // A live message to everyone in the room but its sender; one that is kept in the timeline
  // reaches a connection still catching up through the timeline.
  tellAllBut(except, bytes, how = Told.Live) {
    for (const seat of this.seats) {
      const to = seat.connection;
      if (to && to !== except && !(how === Told.Kept && to.catchUp)) to.send(bytes, how === Told.CompletionOnly);
    }
    for (const watcher of this.watchers) {
      if (watcher !== except && !(how === Told.Kept && watcher.catchUp)) watcher.send(bytes, how === Told.CompletionOnly);
    }
  }
}

module.exports = {Room};
