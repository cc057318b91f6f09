// The floor for Node.js and ws: a "relay" that checks nothing and keeps nothing, and only
// passes each message to the others of its room (after the least of a handshake, so the
// simulated players of bench/online/load.js can open rooms on it as on the relay).
//   NODE_PATH=/usr/share/nodejs node bench/online/forwarder.js
'use strict';

const http = require('node:http');
const {WebSocketServer} = require('ws');
const protocol = require('../../online/server/protocol');

const {Type} = protocol;
const rooms = new Map();
const server = http.createServer((request, response) => response.writeHead(404).end());
const sockets = new WebSocketServer({server, perMessageDeflate: false, maxPayload: protocol.MaxMessageBytes});
sockets.on('connection', (socket) => {
  let room = null;
  socket.on('message', (data) => {
    if (room === null) {
      const code = data.toString('latin1', 2, 2 + protocol.CodeLength);
      room = rooms.get(code) || [];
      rooms.set(code, room);
      room.push(socket);
      socket.send(protocol.encodeWelcome({code, role: room.length - 1, token: null, peerPresent: room.length > 1,
                                          started: false, rightComplete: 0, leftComplete: 0}));
      if (data[1] === Type.Join) room[0].send(protocol.encodePeer(1, protocol.PeerState.Joined));
      return;
    }
    for (const other of room) if (other !== socket) other.send(data);
  });
  socket.on('close', () => { if (room) room.splice(room.indexOf(socket), 1); });
});
server.listen(0, '127.0.0.1', () => console.log(`forwarder at http://127.0.0.1:${server.address().port}/`));
process.on('SIGTERM', () => process.exit(0));
