// ./play-web.sh --port N serves the site on that port of 127.0.0.1 (an installed app belongs
// to its address, so a fixed port keeps it); a port that is not one is refused with the
// usage before anything is built.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const test = require('node:test');
const {Timeout} = require('./harness.js');

const Script = path.resolve(__dirname, '../../play-web.sh');

// A port that was free a moment ago.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

test('a wrong port is refused with the usage, and nothing is built', () => {
  for (const args of [['--port'], ['--port', 'http'], ['--port', '0'], ['--port', '65536'], ['--port', '80', 'x'],
                      ['--port', '-1'], ['--build', '--port']]) {
    const run = childProcess.spawnSync('bash', [Script, ...args], {encoding: 'utf8'});
    assert.equal(run.status, 2, `${args.join(' ')}: exit code ${run.status}`);
    assert.match(run.stderr, /^Usage: .*--port N/m, args.join(' '));
    assert.equal(run.stdout, '', args.join(' '));
  }
});

test('--port N serves the site on that port', async () => {
  const port = await freePort();
  const server = childProcess.spawn('bash', [Script, '--port', String(port)], {stdio: ['ignore', 'pipe', 'pipe']});
  let output = '';
  server.stdout.on('data', (data) => (output += data));
  server.stderr.on('data', (data) => (output += data));
  try {
    const deadline = Date.now() + 4 * Timeout;
    let page = null;
    while (page === null) {
      assert.equal(server.exitCode, null, `play-web.sh ended: ${output}`);
      try {
        const response = await fetch(`http://127.0.0.1:${port}/`);
        page = {status: response.status, text: await response.text()};
      } catch (error) {
        if (Date.now() > deadline) throw new Error(`nothing on port ${port}: ${output}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
      }
    }
    assert.equal(page.status, 200);
    assert.match(page.text, /<title>Paletki<\/title>/);
  } finally {
    server.kill('SIGTERM');
  }
});
