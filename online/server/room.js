// One room: the two seats (the creator's, right, and the guest's, left), its watchers, and
// its timeline (the start and every input of both sides, as they were sent), kept in
// memory only, for a player who comes back and for a watcher who catches up. A room checks
// what its players send against what they sent before; a player who breaks the rules ends
// the room, and only this room.
'use strict';

const crypto = require('node:crypto');
const protocol = require('./protocol');

const {Type, Side, Role, PeerState, LeaveReason, EndReason, Final} = protocol;

// A side's keys may claim completeness this far past the real time since the start and the
// input delay: game time keeps to real time in pauses and falls behind it in waits for the
// other side, but a key pressed within D of a wait for a key moves it up to D ahead; this
// covers that, clocks that run a little apart, and a start that reached a player late.
const AheadSlack = 10_000;
const AheadShare = 0.1;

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
    this.final = false;
    this.finished = false;
    this.awayTimer = null;
  }
  get taken() { return this.token !== null; }
}

class Room {
  // limits: {reconnectMs, maxWatchers, maxHistoryBytes, lifetimeMs}; onEnd(room) when it ends.
  constructor(code, limits, onEnd) {
    this.code = code;
    this.limits = limits;
    this.onEnd = onEnd;
    this.seats = [new Seat(Side.Right), new Seat(Side.Left)];
    this.watchers = new Set();
    this.started = null;  // {at, delay}
    this.history = [];
    this.historyBytes = 0;
    this.ended = false;
    this.lifetimeTimer = setTimeout(() => this.end(EndReason.TooLong), limits.lifetimeMs);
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
    for (const bytes of this.history) connection.send(bytes);
    connection.send(protocol.encodeCaughtUp());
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
        this.record(bytes, false);
        this.tellAllBut(seat.connection, bytes);
        return null;
      case Type.Inputs: {
        const wrong = this.acceptInputs(seat, message);
        if (wrong) return wrong;
        this.record(bytes, message.times.length === 0, side);
        this.tellAllBut(seat.connection, bytes);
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
    } else if (message.completeTo > (performance.now() - this.started.at) * (1 + AheadShare) + this.started.delay +
                                    AheadSlack) {
      return `keys claimed complete too far ahead (${message.completeTo} ms at ` +
             `${Math.round(performance.now() - this.started.at)} ms)`;
    }
    seat.complete = message.completeTo;
    return null;
  }

  // Keeps the message for later arrivals; a completion alone replaces the one before it,
  // if that was a completion alone of the same side.
  record(bytes, completionOnly, side) {
    const copy = Buffer.from(bytes);
    const last = this.history[this.history.length - 1];
    if (completionOnly && last && last.completionOnlyOf === side) {
      this.historyBytes -= last.length;
      this.history.pop();
    }
    if (completionOnly) copy.completionOnlyOf = side;
    this.history.push(copy);
    this.historyBytes += copy.length;
    if (this.historyBytes > this.limits.maxHistoryBytes) this.end(EndReason.TooLong);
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
    seat.awayTimer = setTimeout(() => this.end(reason, seat.side), this.limits.reconnectMs);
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
    this.history = [];
    this.onEnd(this);
  }

  tellAllBut(except, bytes) {
    for (const seat of this.seats) {
      if (seat.connection && seat.connection !== except) seat.connection.send(bytes);
    }
    for (const watcher of this.watchers) {
      if (watcher !== except) watcher.send(bytes);
    }
  }
}

module.exports = {Room};
