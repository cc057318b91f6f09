// ./play-web.sh --port N serves the site on that port of 127.0.0.1 (an installed app belongs
// to its address, so a fixed port keeps it); --bind ADDRESS serves it on that address, where
// a room's link names the address the page was opened at, and --lan on every address, the
// one of each network address printed. A command line that is not one is refused with the
// usage before anything is built. Only loopback addresses are opened: 127.0.0.2, and a name
// that Chromium's resolver maps to it, stand for another machine's address.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const net = require('node:net');
const path = require('node:path');
const test = require('node:test');
const {Timeout, launchBrowser} = require('./harness.js');
const {openRoom, phase} = require('./online-play.js');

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

// play-web.sh with these arguments, until it has printed `lines` lines of addresses
// ("paletki at http://...") and a moment more; {addresses, output, stop}.
async function startPlayWeb(args, lines = 1) {
  const server = childProcess.spawn('bash', [Script, ...args], {stdio: ['ignore', 'pipe', 'pipe']});
  let output = '';
  server.stdout.on('data', (data) => (output += data));
  server.stderr.on('data', (data) => (output += data));
  const stop = () => new Promise((resolve) => {
    if (server.exitCode !== null) return resolve();
    server.once('exit', resolve);
    server.kill('SIGTERM');
  });
  const found = () => [...output.matchAll(/^paletki at (http:\/\/\S+\/) \(the online relay at (ws:\/\/\S+)\)$/gm)];
  const deadline = Date.now() + 4 * Timeout;
  while (found().length < lines) {
    if (server.exitCode !== null || Date.now() > deadline) {
      await stop();
      throw new Error(`play-web.sh ${args.join(' ')} printed no address: ${output}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  // Any further address is printed at once with the first.
  await new Promise((resolve) => setTimeout(resolve, 200));
  return {addresses: found().map((match) => ({page: match[1], relay: match[2]})), output, stop};
}

async function fetchPage(url) {
  const response = await fetch(url);
  return {status: response.status, text: await response.text()};
}

test('a wrong command line is refused with the usage, and nothing is built', () => {
  for (const args of [['--port'], ['--port', 'http'], ['--port', '0'], ['--port', '65536'], ['--port', '80', 'x'],
                      ['--port', '-1'], ['--build', '--port'], ['--bind'], ['--bind', 'here'], ['--bind', '--lan'],
                      ['--lan', '--bind', '127.0.0.2'], ['--lan', '--lan'], ['--build', '--lan'],
                      ['--build', '--bind', '127.0.0.2'], ['--lan', 'x']]) {
    const run = childProcess.spawnSync('bash', [Script, ...args], {encoding: 'utf8'});
    assert.equal(run.status, 2, `${args.join(' ')}: exit code ${run.status}`);
    assert.match(run.stderr, /^Usage: .*--port N.*--lan \| --bind ADDRESS/m, args.join(' '));
    assert.equal(run.stdout, '', args.join(' '));
  }
  // The relay's own check of what play-web.sh lets through, and of its own command line.
  const relay = path.resolve(__dirname, '../../serve-online.sh');
  for (const [args, problem] of [[['--bind', '1.2.3'], 'not an IP address: 1.2.3'], [['--bind', 'host'], 'not an IP'],
                                 [['--lan', '--bind', '::1'], '--lan and --bind cannot go together'],
                                 [['--lan', 'x'], 'unknown option: x']]) {
    const run = childProcess.spawnSync(relay, ['--port', '0', ...args], {encoding: 'utf8'});
    assert.equal(run.status, 2, `${args.join(' ')}: exit code ${run.status}`);
    assert.match(run.stderr, new RegExp(`^${problem}.*\nusage: serve-online.sh`), args.join(' '));
  }
});

test('--port N serves the site on that port', async () => {
  const port = await freePort();
  const server = await startPlayWeb(['--port', String(port)]);
  try {
    assert.deepEqual(server.addresses.map((address) => address.page), [`http://127.0.0.1:${port}/`], server.output);
    const page = await fetchPage(`http://127.0.0.1:${port}/`);
    assert.equal(page.status, 200);
    assert.match(page.text, /<title>Paletki<\/title>/);
  } finally {
    await server.stop();
  }
});

// The pages of both players in browsers of their own, each opening the address it is given
// (a name the browser's resolver maps to 127.0.0.2 is, unlike 127.0.0.2, no secure context,
// as another machine's address is not).
test('--bind ADDRESS: a room opened at that address has its link there, and the guest plays by it', async (t) => {
  const server = await startPlayWeb(['--bind', '127.0.0.2']);
  t.after(() => server.stop());
  assert.equal(server.addresses.length, 1, server.output);
  const {page: printed, relay} = server.addresses[0];
  const {port} = new URL(printed);
  assert.equal(printed, `http://127.0.0.2:${port}/`);
  assert.equal(relay, `ws://127.0.0.2:${port}/online`);
  await assert.rejects(fetch(`http://127.0.0.1:${port}/`), 'nothing listens on 127.0.0.1');

  const mapped = ['--host-resolver-rules=MAP lan.paletki.test 127.0.0.2'];
  for (const {opened, switches, secure} of [
    {opened: printed, switches: [], secure: true},
    {opened: `http://lan.paletki.test:${port}/`, switches: mapped, secure: false},
  ]) {
    await t.test(opened, async () => {
      const browsers = [await launchBrowser(switches), await launchBrowser(switches)];
      try {
        const [creator, guest] = await Promise.all(browsers.map(async (browser) => {
          const page = await browser.newPage();
          const problems = [];
          page.on('pageerror', (error) => problems.push(String(error)));
          await page.setViewport({width: 1400, height: 1000});
          return {page, problems};
        }));
        await creator.page.goto(opened);
        assert.equal(await creator.page.evaluate(() => isSecureContext), secure);
        const link = await openRoom(creator);
        assert.match(link, new RegExp(`^${opened.replace(/[.]/g, '\\.')}#room=[a-z2-9]{16}$`));
        await guest.page.goto(link);
        await phase(guest, 'Playing', 'the guest in the game');
        await phase(creator, 'Playing', 'the creator in the game');
        assert.deepEqual([...creator.problems, ...guest.problems], []);
      } finally {
        await Promise.all(browsers.map((browser) => browser.close()));
      }
    });
  }
});

// The machine's network addresses as `ip` lists them: all but loopback and IPv6's link-local.
function networkAddresses() {
  const lines = childProcess.execFileSync('ip', ['-o', 'address', 'show'], {encoding: 'utf8'}).split('\n');
  const found = [];
  for (const line of lines) {
    const match = /^\d+:\s+\S+\s+(inet6?)\s+([0-9a-f.:]+)\/\d+ .*scope (\w+)/.exec(line);
    if (!match || match[3] === 'host' || (match[1] === 'inet6' && match[3] === 'link')) continue;
    found.push(match[1] === 'inet6' ? `[${match[2]}]` : match[2]);
  }
  return found;
}

test('--lan serves it on every address and prints the one of each network address', async (t) => {
  const expected = networkAddresses();
  const server = await startPlayWeb(['--lan'], Math.max(expected.length, 1));
  t.after(() => server.stop());
  const {port} = new URL(server.addresses[0].page);
  const hosts = server.addresses.map((address) => new URL(address.page).host);
  if (expected.length === 0) {
    assert.deepEqual(hosts, [`127.0.0.1:${port}`], server.output);
    assert.match(server.output, /no network address/);
  } else {
    assert.deepEqual([...hosts].sort(), expected.map((host) => `${host}:${port}`).sort(), server.output);
  }
  for (const {page, relay} of server.addresses) assert.equal(relay, `${page.replace('http', 'ws')}online`);
  // Every address of the machine is served, its loopback too: the only one a test opens.
  const page = await fetchPage(`http://127.0.0.1:${port}/`);
  assert.equal(page.status, 200);
  assert.match(page.text, /<title>Paletki<\/title>/);
});
