// A room's kept timeline: its messages one after the other in one growing buffer, each as
// the WebSocket frame that carries it to a client (no object per message), so that a
// catch-up writes whole runs of them to a connection's socket as they lie.
'use strict';

const Growth = 1.5;  // the slack a growing buffer leaves stays within half of what it holds
const FirstBytes = 256;

class Timeline {
  // most: the message bytes it may come to hold (a room's limit); it never grows much past
  // what they take as frames.
  constructor(most = Infinity) {
    this.mostFrameBytes = most * 18 / 16 + 2048;  // messages of 16 bytes and more, 2 bytes of header each
    this.frames = null;
    this.length = 0;        // bytes of frames
    this.messageBytes = 0;  // bytes of the messages themselves, what a room's limit counts
    this.count = 0;
  }

  append(message) {
    const header = message.length < 126 ? 2 : 4;
    const needed = this.length + header + message.length;
    if (this.frames === null || needed > this.frames.length) {
      const grows = Math.min(this.mostFrameBytes, Math.floor((this.frames ? this.frames.length : 0) * Growth));
      const grown = Buffer.allocUnsafe(Math.max(needed, FirstBytes, grows));
      if (this.frames) this.frames.copy(grown, 0, 0, this.length);
      this.frames = grown;
    }
    const frames = this.frames;
    let at = this.length;
    frames[at++] = 0x82;  // the final frame of a binary message, from a server: not masked
    if (header === 2) {
      frames[at++] = message.length;
    } else {
      frames[at++] = 126;
      frames.writeUInt16BE(message.length, at);
      at += 2;
    }
    message.copy(frames, at);
    this.length = needed;
    this.messageBytes += message.length;
    ++this.count;
  }

  // Where the whole frames from `at` end once they hold `most` bytes (or the timeline ends).
  sliceEnd(at, most) {
    let end = at;
    while (end < this.length && end - at < most) {
      const short = this.frames[end + 1];
      end += short < 126 ? 2 + short : 4 + this.frames.readUInt16BE(end + 2);
    }
    return end;
  }

  // The frames between two such places: a view, never changed afterwards (the buffer only
  // grows past them, or is replaced by a larger copy).
  slice(from, to) {
    return this.frames.subarray(from, to);
  }

  // What the timeline holds in memory.
  get heldBytes() {
    return this.frames ? this.frames.length : 0;
  }
}

module.exports = {Timeline};
