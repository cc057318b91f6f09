// The online relay's program: node main.js --port N [--bind ADDRESS | --lan] [--site FOLDER].
// It prints its address once it listens (port 0: one the system picks), serves the WebSocket
// at any path ending in "/online", and with --site the static site too. On every address of
// the machine (--lan, or --bind 0.0.0.0 or ::) it prints one address per network address the
// machine has, for the other machines to open. It keeps everything in memory and writes no
// file; SIGTERM or SIGINT end every room (its players are told) and stop it.
'use strict';

const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const {Relay} = require('./relay');
const {siteHandler} = require('./site');

function usage(message) {
  if (message) console.error(message);
  console.error('usage: serve-online.sh --port N [--bind ADDRESS | --lan] [--site FOLDER]');
  process.exit(2);
}

function parse(args) {
  const options = {port: null, bind: '127.0.0.1', lan: false, site: null};
  let bindGiven = false;
  for (let i = 0; i < args.length; ++i) {
    const value = args[i + 1];
    switch (args[i]) {
      case '--port':
        if (!/^\d{1,5}$/.test(value || '') || Number(value) > 65535) usage(`not a port: ${value}`);
        options.port = Number(value);
        ++i;
        break;
      case '--bind':
        if (net.isIP(value || '') === 0) usage(`not an IP address: ${value}`);
        options.bind = value;
        bindGiven = true;
        ++i;
        break;
      case '--lan':
        options.lan = true;
        break;
      case '--site':
        if (!value) usage('--site needs a folder');
        options.site = value;
        ++i;
        break;
      case '--help':
        usage();
        break;
      default:
        usage(`unknown option: ${args[i]}`);
    }
  }
  if (options.port === null) usage('--port is needed');
  if (options.lan && bindGiven) usage('--lan and --bind cannot go together');
  return options;
}

function withBrackets(address) {
  return address.includes(':') ? `[${address}]` : address;
}

// The addresses other machines can reach this one at, of the family listened on (both on
// "::", which takes IPv4 too): every interface's but loopback, and but IPv6 link-local
// ones, which a browser cannot open without the interface's name.
function networkAddresses(listened) {
  const found = [];
  for (const entries of Object.values(os.networkInterfaces())) {
    for (const entry of entries || []) {
      const family = net.isIP(entry.address);
      if (entry.internal || (listened === '0.0.0.0' && family !== 4)) continue;
      if (family === 6 && /^fe[89ab]/i.test(entry.address)) continue;
      if (!found.includes(entry.address)) found.push(entry.address);
    }
  }
  return found.sort((a, b) => net.isIP(a) - net.isIP(b));
}

function announce(site, host, port) {
  if (site) {
    console.log(`paletki at http://${host}:${port}/ (the online relay at ws://${host}:${port}/online)`);
  } else {
    console.log(`paletki online relay at http://${host}:${port}/ (ws://${host}:${port}/online)`);
  }
}

const options = parse(process.argv.slice(2));
const relay = new Relay({log: (line) => console.error(`paletki online relay: ${line}`)});
const server = http.createServer(options.site ? siteHandler(options.site) : (request, response) => {
  response.writeHead(404).end();
});
relay.attach(server);
// --lan: no address, which Node takes as every address of the machine, IPv6 and IPv4 where
// the machine has IPv6, else IPv4's.
const listenArguments = options.lan ? [options.port] : [options.port, options.bind];
server.listen(...listenArguments, () => {
  const {address, port} = server.address();
  if (address !== '0.0.0.0' && address !== '::') {
    announce(options.site, withBrackets(address), port);
    return;
  }
  const addresses = networkAddresses(address);
  if (addresses.length === 0) {
    console.log('this machine has no network address for other machines, only its own:');
    announce(options.site, '127.0.0.1', port);
  }
  for (const each of addresses) announce(options.site, withBrackets(each), port);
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
