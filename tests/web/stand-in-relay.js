// A stand-in relay for a watcher's page (the browser tests and bench/online/): a small `ws`
// server beside the site that welcomes a watcher, sends it a room's timeline (the start and
// the Inputs a room keeps) and says it is caught up; and the largest timeline a room keeps.
'use strict';

const http = require('node:http');
const {WebSocketServer} = require('ws');
const {site} = require('./harness.js');
const {siteHandler} = require('../../online/server/site.js');
const protocol = require('../../online/server/protocol.js');

const MaxTimelineBytes = 4 << 20;        // what a room keeps at most
const RoomLifetime = 6 * 3600_000;         // the longest a room lives, ms

// The room's timeline: the start, then both sides' keys by turns, a full message each.
function largestTimeline({every, keys}) {
  const messages = [protocol.client.start(43_200_000, 50)];
  let bytes = messages[0].length;
  let inputs = 0;
  let lastRight = 0;
  for (let first = 1000; ; first += protocol.MaxInputsPerMessage * every) {
    const pair = [protocol.Side.Right, protocol.Side.Left].map((side) => {
      const batch = [];
      for (let i = 0; i < protocol.MaxInputsPerMessage; ++i) {
        batch.push({time: first + i * every + side * (every / 2), ctrlBreak: false, keys});
      }
      return protocol.client.inputs(side, batch[batch.length - 1].time, batch);
    });
    const last = first + protocol.MaxInputsPerMessage * every;
    if (bytes + pair[0].length + pair[1].length > MaxTimelineBytes || last > RoomLifetime) {
      return {messages, bytes, inputs, lastRight, keysEach: keys.length};
    }
    messages.push(...pair);
    bytes += pair[0].length + pair[1].length;
    inputs += 2 * protocol.MaxInputsPerMessage;
    lastRight = first + (protocol.MaxInputsPerMessage - 1) * every;
  }
}

// `welcomed()`, if given, hears when the watcher is welcomed (the benchmark's start).
function startStandIn(timeline, welcomed = null) {
  const server = http.createServer(siteHandler(site));
  const relay = new WebSocketServer({server, path: '/online'});
  const sockets = [];
  relay.on('connection', (socket) => {
    sockets.push(socket);
    socket.once('message', (data) => {
      const join = protocol.decodeClientMessage(data);
      if (welcomed) welcomed();
      socket.send(protocol.encodeWelcome({code: join.code, role: protocol.Role.Watcher, token: null,
                                          peerPresent: true, started: true, rightComplete: 0, leftComplete: 0}));
      for (const message of timeline.messages) socket.send(message);
      socket.send(protocol.encodeCaughtUp());
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    send: (bytes) => { for (const socket of sockets) socket.send(bytes); },
    close: () => {
      for (const client of relay.clients) client.terminate();
      relay.close();
      server.close();
      server.closeAllConnections();
    },
  })));
}

module.exports = {MaxTimelineBytes, RoomLifetime, largestTimeline, startStandIn};
