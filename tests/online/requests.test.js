// Requests of every shape over raw TCP to the real relay program (with a site beside it):
// request lines that are no URL, absolute forms, user info, bad ports, percent escapes, NUL
// and bytes above 127, very long paths, upgrades with bad or missing headers, other methods.
// Each is answered with the status it deserves or refused, never thrown on; after each a
// clean room plays through the same relay, and the relay program is still running.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const {startRelayProgram, startedRoom, protocol} = require('./relay-client');

const {Type, Side, client} = protocol;

const key = 'dGhlIHNhbXBsZSBub25jZQ==';
const upgradeHeaders = `Host: relay\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\n` +
                       'Sec-WebSocket-Version: 13\r\n';
const upgrade = (target, {method = 'GET', headers = upgradeHeaders} = {}) => `${method} ${target} HTTP/1.1\r\n${headers}\r\n`;
const plain = (target, method = 'GET') => `${method} ${target} HTTP/1.1\r\nHost: relay\r\n\r\n`;
const bytes = (...parts) => Buffer.concat(parts.map((part) => (typeof part === 'string' ? Buffer.from(part, 'latin1') : Buffer.from(part))));

// [what, request, the status it gets (null: the connection closed without one)]. Where
// Node's HTTP parser takes no upgrade (an empty Upgrade header, no version) the site answers.
const requests = [
  // The path decides, whatever the rest of the target holds; a target that is no URL is no error.
  ['an upgrade at "//"', upgrade('//'), 404],
  ['an upgrade at "//" then "/online" with user info', upgrade('//a:b@/online'), 101],
  ['an upgrade at an IPv6 host never closed', upgrade('http://[::1/online'), 101],
  ['an upgrade at a port beyond 65535', upgrade('//x:99999/online'), 101],
  ['an upgrade in absolute form', upgrade('http://relay:8080/online?room=abcdefghijk23456'), 101],
  ['an upgrade in absolute form with user info', upgrade('http://user:secret@relay/online'), 101],
  ['an upgrade at "*"', upgrade('*'), 404],
  ['an upgrade at a scheme alone', upgrade('http:'), 400],
  ['an upgrade at a percent escape of the path', upgrade('/%6Fnline'), 404],
  ['an upgrade at a broken percent escape', upgrade('/%zz%/online'), 101],
  ['an upgrade at an escaped NUL', upgrade('/online%00'), 404],
  ['an upgrade whose query holds the path', upgrade('/x?/online'), 404],
  ['an upgrade at a path of 10,000 letters', upgrade(`/${'a'.repeat(10_000)}/online`), 101],
  ['an upgrade at a path longer than any header may be', upgrade(`/${'a'.repeat(100_000)}/online`), 431],
  ['an upgrade with a NUL in its path', bytes('GET /on', [0], 'line HTTP/1.1\r\n', upgradeHeaders, '\r\n'), 400],
  ['an upgrade with bytes above 127 in its path', bytes('GET /', [0xc3, 0xa9, 0xff], '/online HTTP/1.1\r\n', upgradeHeaders, '\r\n'), 400],
  // The upgrade's own headers.
  ['an upgrade without a key', upgrade('/online', {headers: 'Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n'}), 400],
  ['an upgrade with a key that is no key', upgrade('/online', {headers: upgradeHeaders.replace(key, 'short')}), 400],
  ['an upgrade of another WebSocket version', upgrade('/online', {headers: upgradeHeaders.replace('Version: 13', 'Version: 99')}), 400],
  ['an upgrade of no WebSocket version', upgrade('/online', {headers: upgradeHeaders.replace('Version: 13', 'Version: x')}), 400],
  ['an upgrade to another protocol', upgrade('/online', {headers: upgradeHeaders.replace('Upgrade: websocket', 'Upgrade: h2c')}), 400],
  ['an upgrade with an empty Upgrade header', upgrade('/online', {headers: upgradeHeaders.replace('Upgrade: websocket', 'Upgrade:')}), 404],
  ['an upgrade with a broken subprotocol list', upgrade('/online', {headers: upgradeHeaders + 'Sec-WebSocket-Protocol: ,,\r\n'}), 400],
  ['an upgrade with broken extensions', upgrade('/online', {headers: upgradeHeaders + 'Sec-WebSocket-Extensions: ;;=\r\n'}), 101],
  ['an upgrade with a bytes above 127 in a header', bytes(upgrade('/online', {headers: upgradeHeaders + 'X-Name: '}).slice(0, -2), [0xff, 0xfe], '\r\n\r\n'), 101],
  ['an Upgrade header without "Connection: Upgrade"', upgrade('/online', {headers: upgradeHeaders.replace('Connection: Upgrade', 'Connection: keep-alive')}), 404],
  ['a POST upgrade', upgrade('/online', {method: 'POST'}), 405],
  ['a DELETE upgrade', upgrade('/online', {method: 'DELETE'}), 405],
  ['a CONNECT', 'CONNECT relay:443 HTTP/1.1\r\nHost: relay:443\r\n\r\n', null],
  // Not HTTP at all.
  ['a request line of spaces', '   \r\n\r\n', 400],
  ['a request line without a version', 'GET /online\r\n\r\n', 404],
  ['a request of another HTTP version', 'GET /online HTTP/9.9\r\n\r\n', 400],
  ['random bytes', bytes([0x16, 0x03, 0x01, 0x00, 0xff, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00]), 400],
  // The site beside the relay.
  ['a page at "//"', plain('//'), 400],
  ['a page at "//a:b@/"', plain('//a:b@/'), 400],
  ['a page at a broken percent escape', plain('/%ff'), 400],
  ['a page at an escaped NUL', plain('/index.html%00'), 404],
  ['a page above the site', plain('/../../../etc/passwd'), 404],
  ['a page above the site, escaped', plain('/%2e%2e/%2e%2e/etc/passwd'), 404],
  ['a page in absolute form', plain('http://relay/index.html'), 200],
  ['the site\'s page', plain('/'), 200],
  ['a folder of the site', plain('/folder'), 404],
  ['a POST to the site', plain('/', 'POST'), 405],
];

let relay;
let site;
before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-requests-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>paletki</title>');
  fs.mkdirSync(path.join(site, 'folder'));
  relay = await startRelayProgram(['--site', site]);
});
after(async () => {
  await relay.close();
  fs.rmSync(site, {recursive: true, force: true});
});

// Sends the request on a TCP connection of its own; the status line's code, or null if the
// connection closed without one. Once the answer's head came, it is closed here.
function send(request) {
  const {port} = new URL(relay.base);
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let answer = Buffer.alloc(0);
    const done = () => {
      const match = /^HTTP\/1\.1 (\d{3}) /.exec(answer.toString('latin1'));
      resolve(match ? Number(match[1]) : null);
    };
    const timer = setTimeout(() => { socket.destroy(); reject(new Error(`no answer and no close: ${answer}`)); }, 10_000);
    socket.on('data', (data) => {
      answer = Buffer.concat([answer, data]);
      // The answer's head is all it takes (the rest: a page, a WebSocket, a kept-alive connection).
      if (answer.includes('\r\n\r\n')) socket.destroy();
    });
    socket.on('error', () => {});
    socket.on('close', () => { clearTimeout(timer); done(); });
    socket.write(request, 'latin1');
  });
}

// A room still plays through the relay: create, join, start, inputs both ways.
async function aRoomPlays() {
  const room = await startedRoom(relay.url);
  room.right.send(client.inputs(Side.Right, 40, [{time: 40, keys: [{extended: true, value: 72}]}]));
  assert.equal((await room.left.next(Type.Inputs)).completeTo, 40);
  room.left.send(client.inputs(Side.Left, 40));
  assert.equal((await room.right.next(Type.Inputs)).completeTo, 40);
  room.right.close();
  room.left.close();
}

for (const [what, request, status] of requests) {
  test(`${what}: answered ${status ?? 'by a close'}, and a room plays on`, async () => {
    assert.equal(await send(request), status);
    assert.equal(relay.child.exitCode, null, 'the relay program ended');
    await aRoomPlays();
  });
}

// Connections reset by their client as soon as the request is out, before the answer: the
// relay's write to them fails, which ends nothing but them.
test('requests reset before their answer, and a room plays on', async () => {
  const {port} = new URL(relay.base);
  const resets = [];
  for (let i = 0; i < 40; ++i) {
    for (const request of [upgrade('//'), upgrade('/online', {method: 'POST'}), upgrade('/online'), plain('/')]) {
      resets.push(new Promise((resolve) => {
        const socket = net.connect(port, '127.0.0.1', () => {
          socket.write(request, () => socket.resetAndDestroy());
        });
        socket.on('error', () => {});
        socket.on('close', resolve);
      }));
    }
  }
  await Promise.all(resets);
  assert.equal(relay.child.exitCode, null, 'the relay program ended');
  await aRoomPlays();
});
