// A relay (relay.js of FOLDER: this tree's online/server, or a copy of another's) on a port
// the system picks, with the limits of LIMITS (JSON) over its defaults: for the catch-up
// benchmark, which fills a room's timeline faster than a person can. It prints its address
// as the relay program does; a line "memory" on its stdin collects garbage (node
// --expose-gc) and answers with process.memoryUsage() as one JSON line.
//   NODE_PATH=/usr/share/nodejs node --expose-gc bench/online/relay-with-limits.js FOLDER LIMITS
'use strict';

const http = require('node:http');
const path = require('node:path');
const readline = require('node:readline');

const [folder, limits] = process.argv.slice(2);
const {Relay} = require(path.resolve(folder, 'relay.js'));
const relay = new Relay(JSON.parse(limits || '{}'));
const server = http.createServer((request, response) => response.writeHead(404).end());
relay.attach(server);
server.listen(0, '127.0.0.1', () => console.log(`relay at http://127.0.0.1:${server.address().port}/`));
readline.createInterface({input: process.stdin}).on('line', (line) => {
  if (line !== 'memory') return;
  // Twice, a little apart: the buffers' memory goes back after the collection, not in it.
  global.gc();
  setTimeout(() => {
    global.gc();
    console.log(JSON.stringify(process.memoryUsage()));
  }, 300);
});
process.on('SIGTERM', () => process.exit(0));
