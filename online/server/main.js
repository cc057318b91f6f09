// The online relay's program: node main.js --port N [--bind ADDRESS] [--site FOLDER].
// It prints its address once it listens (port 0: one the system picks), serves the WebSocket at any path ending in "/online", and with --site the
// static site too. It keeps everything in memory and writes no file; SIGTERM or SIGINT end
// every room (its players are told) and stop it.
'use strict';

const http = require('node:http');
const {Relay} = require('./relay');
const {siteHandler} = require('./site');

function usage(message) {
  if (message) console.error(message);
  console.error('usage: serve-online.sh --port N [--bind ADDRESS] [--site FOLDER]');
  process.exit(2);
}

function parse(args) {
  const options = {port: null, bind: '127.0.0.1', site: null};
  for (let i = 0; i < args.length; ++i) {
    const value = args[i + 1];
    switch (args[i]) {
      case '--port':
        if (!/^\d{1,5}$/.test(value || '') || Number(value) > 65535) usage(`not a port: ${value}`);
        options.port = Number(value);
        break;
      case '--bind':
        if (!value) usage('--bind needs an address');
        options.bind = value;
        break;
      case '--site':
        if (!value) usage('--site needs a folder');
        options.site = value;
        break;
      case '--help':
        usage();
        break;
      default:
        usage(`unknown option: ${args[i]}`);
    }
    ++i;
  }
  if (options.port === null) usage('--port is needed');
  return options;
}

const options = parse(process.argv.slice(2));
const relay = new Relay({log: (line) => console.error(`paletki online relay: ${line}`)});
const server = http.createServer(options.site ? siteHandler(options.site) : (request, response) => {
  response.writeHead(404).end();
});
relay.attach(server);
server.listen(options.port, options.bind, () => {
  const {address, port} = server.address();
  const host = address.includes(':') ? `[${address}]` : address;
  if (options.site) {
    console.log(`paletki at http://${host}:${port}/ (the online relay at ws://${host}:${port}/online)`);
  } else {
    console.log(`paletki online relay at http://${host}:${port}/ (ws://${host}:${port}/online)`);
  }
});
// Not listening is the end; once it listens, an error of the server's (a connection it
// could not accept, out of file descriptors) is logged and it goes on serving.
server.on('error', (error) => {
  console.error(`paletki online relay: ${error.message}`);
  if (!server.listening) process.exit(1);
});
for (const signal of ['SIGTERM', 'SIGINT']) {
  process.on(signal, () => {
    relay.close();
    server.close(() => process.exit(0));
    server.closeAllConnections();
  });
}
