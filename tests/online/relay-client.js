// A test's view of the relay: the relay itself on 127.0.0.1 (in this process, on a port the
// system picks, with short timeouts; or the real ./serve-online.sh), and clients over real
// WebSocket connections that wait for the messages they expect.
'use strict';

const childProcess = require('node:child_process');
const http = require('node:http');
const path = require('node:path');
const WebSocket = require('ws');
const protocol = require('../../online/server/protocol');
const {Relay} = require('../../online/server/relay');

const Timeout = 10_000;

// A relay in this process: {url, relay, close()}.
function startRelay(options = {}) {
  const relay = new Relay({reconnectMs: 1500, heartbeatMs: 60_000, ...options});
  const server = http.createServer((request, response) => response.writeHead(404).end());
  relay.attach(server);
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `ws://127.0.0.1:${server.address().port}/online`, relay, server,
        close() {
          relay.close();
          server.close();
          server.closeAllConnections();
        },
      });
    });
  });
}

// The real relay program: {url, child, close()}.
function startRelayProgram(args = []) {
  const script = path.resolve(__dirname, '../../serve-online.sh');
  const child = childProcess.spawn(script, ['--port', '0', ...args], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (data) => {
      text += data;
      const match = /at (http:\/\/\S+)\//.exec(text);
      if (match) resolve({base: match[1], url: `${match[1].replace('http', 'ws')}/online`, child,
                          close: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); })});
    });
    child.once('exit', (code) => reject(new Error(`the relay ended (${code}) before listening: ${text}`)));
  });
}

class Client {
  constructor(url) {
    this.socket = new WebSocket(url);
    this.socket.binaryType = 'nodebuffer';
    this.received = [];
    this.waiters = [];
    this.closed = new Promise((resolve) => this.socket.once('close', (code) => resolve(code)));
    this.socket.on('error', () => {});
    this.socket.on('message', (data) => {
      const message = protocol.decodeServerMessage(data);
      message.bytes = Buffer.from(data);
      this.received.push(message);
      this.wake();
    });
    this.opened = new Promise((resolve, reject) => {
      this.socket.once('open', resolve);
      this.socket.once('error', reject);
    });
  }

  static async open(url) {
    const client = new Client(url);
    await client.opened;
    return client;
  }

  send(bytes) { this.socket.send(bytes); }

  wake() {
    this.waiters = this.waiters.filter((waiter) => !waiter());
  }

  // The first message not yet taken that matches, taken; waits for it.
  next(type, what = `message ${type}`) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${what} within ${Timeout} ms; got ` +
        JSON.stringify(this.received.map((m) => m.type)))), Timeout);
      const look = () => {
        const index = this.received.findIndex((m) => m.type === type);
        if (index < 0) return false;
        clearTimeout(timer);
        resolve(this.received.splice(index, 1)[0]);
        return true;
      };
      if (!look()) this.waiters.push(look);
    });
  }

  // Waits until the relay has closed the connection, and returns the Ended it sent first.
  async endedWith() {
    const ended = await this.next(protocol.Type.Ended, 'end of the room');
    await this.closed;
    return ended;
  }

  terminate() { this.socket.terminate(); }
  close() { this.socket.close(); }
}

// A room with both players in it, started: {right, left, code, tokens}.
async function startedRoom(url, {delay = 60, clock = 43_200_000} = {}) {
  const right = await Client.open(url);
  right.send(protocol.client.create());
  const created = await right.next(protocol.Type.Welcome);
  await right.next(protocol.Type.CaughtUp);
  const left = await Client.open(url);
  left.send(protocol.client.join(created.code));
  const joined = await left.next(protocol.Type.Welcome);
  await left.next(protocol.Type.CaughtUp);
  await right.next(protocol.Type.Peer);
  right.send(protocol.client.start(clock, delay));
  await left.next(protocol.Type.Start);
  return {right, left, code: created.code, tokens: [created.token, joined.token]};
}

module.exports = {Timeout, startRelay, startRelayProgram, Client, startedRoom, protocol};
