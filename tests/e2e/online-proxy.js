// node online-proxy.js RELAY_PORT: the online tests' delaying proxy (tests/online/) in front
// of the relay on 127.0.0.1, on a port the system picks, which it prints ("proxy PORT");
// SIGUSR1 breaks every connection through it at once, as a lost network does.
'use strict';

const {DelayProxy} = require('../online/delay-proxy.js');

const proxy = new DelayProxy(Number(process.argv[2]), {fromMs: 10, toMs: 40});
proxy.listen().then((port) => console.log(`proxy ${port}`));
process.on('SIGUSR1', () => proxy.drop());
process.on('SIGTERM', () => process.exit(0));
