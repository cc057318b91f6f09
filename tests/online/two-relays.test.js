// Two relay processes behind Debian's nginx, routed by room code (`hash $arg_room
// consistent`): a room's two players arrive through connections of their own and land on
// the same relay, and rooms spread over both. nginx runs with a configuration and a prefix of
// the test's own (never the system's service), on a port picked free by the system.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const {startRelayProgram, Client, protocol} = require('./relay-client');

const {Type, Side, Role, EndReason, client} = protocol;

function nginxPath() {
  for (const candidate of ['/usr/sbin/nginx', ...(process.env.PATH || '').split(':').map((d) => path.join(d, 'nginx'))]) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('nginx is not installed (tools/install-deps.sh --test installs it)');
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

function configuration(prefix, port, relays) {
  return `${process.getuid() === 0 ? 'user root;\n' : ''}worker_processes 1;
daemon off;
master_process on;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path ${prefix}/body;
  proxy_temp_path ${prefix}/proxy;
  fastcgi_temp_path ${prefix}/fastcgi;
  uwsgi_temp_path ${prefix}/uwsgi;
  scgi_temp_path ${prefix}/scgi;
  upstream relays {
    hash $arg_room consistent;
${relays.map((relay) => `    server ${new URL(relay.base).host};`).join('\n')}
  }
  server {
    listen 127.0.0.1:${port};
    location /paletki/online {
      proxy_pass http://relays;
      proxy_http_version 1.1;
      proxy_set_header Upgrade $http_upgrade;
      proxy_set_header Connection "upgrade";
      proxy_read_timeout 1h;
    }
  }
}
`;
}

// nginx on a free port; tries again should another program take the port first.
async function startNginx(relays) {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-nginx-'));
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    fs.writeFileSync(path.join(prefix, 'nginx.conf'), configuration(prefix, port, relays));
    const child = childProcess.spawn(nginxPath(), ['-p', prefix, '-c', path.join(prefix, 'nginx.conf')],
                                     {stdio: ['ignore', 'ignore', 'pipe']});
    const up = await new Promise((resolve) => {
      const exited = () => resolve(false);
      child.once('exit', exited);
      const poll = () => {
        const socket = net.connect(port, '127.0.0.1', () => {
          socket.destroy();
          child.off('exit', exited);
          resolve(true);
        });
        socket.once('error', () => setTimeout(poll, 50));
      };
      poll();
    });
    if (up) {
      return {url: `ws://127.0.0.1:${port}/paletki/online`, close() {
        child.kill('SIGTERM');
        fs.rmSync(prefix, {recursive: true, force: true});
      }};
    }
    if (attempt === 5) throw new Error(`nginx did not start: ${fs.readFileSync(path.join(prefix, 'error.log'), 'utf8')}`);
  }
}

// Which relay holds the room: asked of each directly, as a watcher.
async function holders(relays, code) {
  const found = [];
  for (const [index, relay] of relays.entries()) {
    const asker = await Client.open(relay.url);
    asker.send(client.join(code, null, protocol.JoinMode.Watch));
    const answer = await Promise.race([asker.next(Type.Welcome), asker.next(Type.Ended)]);
    if (answer.type === Type.Welcome) found.push(index);
    asker.close();
  }
  return found;
}

test('two relays behind nginx: every room on one of them, both players on the same one', async (t) => {
  const relays = [await startRelayProgram(), await startRelayProgram()];
  const proxy = await startNginx(relays);
  t.after(async () => {
    proxy.close();
    await Promise.all(relays.map((relay) => relay.close()));
  });

  const perRelay = [0, 0];
  for (let room = 0; room < 16; ++room) {
    const code = protocol.randomCode();
    const right = await Client.open(`${proxy.url}?room=${code}`);
    right.send(client.create(code));
    assert.equal((await right.next(Type.Welcome)).role, Role.Right);
    const left = await Client.open(`${proxy.url}?room=${code}`);
    left.send(client.join(code));
    assert.equal((await left.next(Type.Welcome)).role, Role.Left, `the guest of room ${room} found its room`);
    await right.next(Type.Peer);
    right.send(client.start(0, 50));
    await left.next(Type.Start);
    left.send(client.inputs(Side.Left, 20, [{time: 10, keys: [{extended: false, value: 119}]}]));
    assert.deepEqual((await right.next(Type.Inputs)).times, [10]);

    const where = await holders(relays, code);
    assert.equal(where.length, 1, `room ${room} is on one relay exactly`);
    ++perRelay[where[0]];
    left.send(client.leave());
    assert.equal((await right.endedWith()).reason, EndReason.Left);
  }
  assert.ok(perRelay[0] > 0 && perRelay[1] > 0, `rooms spread over both relays: ${perRelay}`);
});
