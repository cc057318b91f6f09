// What a first visit downloads, until the offline copy is complete: every request of the
// page (the DevTools protocol's network events) and every file the server sent, the
// service worker's fetches among them. Each file comes once (the page's own address twice:
// its navigation cannot be kept, and the offline copy fetches it again; the browser's own
// fetches of the manifest and the icons are the browser's, and the worker adds none); the game alone
// loads nothing of the online build, which comes, and is kept, only at a room's link; and
// the game's wasm and script, gzipped (-9, as bench/web measures them), stay within what a
// first visit may cost. The sizes are the build's output, not a timing.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const zlib = require('node:zlib');
const {site, startServer, launchBrowser, waitFor} = require('./harness.js');

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length;

// The offline copy at once; the manifest and the icons the browser fetches for itself (more
// than once on a first visit), and the worker keeps them as it is asked for them.
const Kept = ['index.html', 'paletki.js', 'paletki.wasm'];
const Browsers = ['manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
                  'icon-maskable-512.png'];
const Online = ['paletki-online.js', 'paletki-online.wasm'];

const Visits = [
  {name: 'the game alone', address: '?clock=12:00:00', game: ['paletki.js', 'paletki.wasm'], most: 40 * 1024,
   unused: Online},
  {name: 'a room\'s link', address: '#room=abcdefghijkmnpqr', game: Online, most: 50 * 1024, unused: []},
];

for (const visit of Visits) {
  test(`a first visit to ${visit.name} fetches each file once`, async () => {
    const served = [];
    const server = await startServer(site, (file, bytes) => served.push({file, bytes}));
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage();
      const network = await page.createCDPSession();
      const requested = new Map();
      const fromNetwork = new Map();
      network.on('Network.requestWillBeSent', ({requestId, request}) => requested.set(requestId, request.url));
      network.on('Network.responseReceived', ({requestId, response}) => {
        if (!response.fromServiceWorker && !response.fromDiskCache) fromNetwork.set(requestId, 0);
      });
      network.on('Network.loadingFinished', ({requestId, encodedDataLength}) => {
        if (fromNetwork.has(requestId)) fromNetwork.set(requestId, encodedDataLength);
      });
      await network.send('Network.enable');
      await page.goto(server.url + visit.address);
      // The offline copy is complete once the worker is in charge; what is kept on use is
      // kept by the time the page has it.
      await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker in charge');
      await waitFor(page, (files) => caches.keys().then(async (names) => {
        if (names.length !== 1) return false;
        const cache = await caches.open(names[0]);
        return (await Promise.all(files.map((file) => cache.match(file)))).every(Boolean);
      }), 'the files kept', [...Kept, ...visit.game]);

      // The server: each file once, but the page's own address, and each whole.
      const times = (file) => served.filter((s) => s.file === file).length;
      for (const {file, bytes} of served) assert.equal(bytes, fs.statSync(path.join(site, file)).size, file);
      for (const file of new Set(served.map((s) => s.file).filter((name) => !Browsers.includes(name)))) {
        assert.equal(times(file), file === 'index.html' ? 2 : 1, `${file} was sent ${times(file)} times`);
      }
      for (const file of [...Kept, ...visit.game, 'service-worker.js']) assert.ok(times(file) > 0, `${file} never sent`);
      for (const file of visit.unused) assert.equal(times(file), 0, `${file} was sent`);

      // The page's own requests that went to the network, as DevTools saw them: each once.
      const pageFiles = [...fromNetwork.keys()].map((id) => new URL(requested.get(id)).pathname.slice(1) || 'index.html');
      assert.deepEqual(pageFiles.filter((file, i) => pageFiles.indexOf(file) !== i && !Browsers.includes(file)), []);
      for (const file of visit.game) {
        assert.ok(pageFiles.includes(file), `the page did not fetch ${file}`);
        const id = [...fromNetwork.keys()].find((key) => requested.get(key).endsWith('/' + file));
        assert.ok(fromNetwork.get(id) >= fs.statSync(path.join(site, file)).size, `${file}: not all of it came`);
      }
      // What kept nothing of the online build keeps nothing of it.
      const kept = await page.evaluate(() => caches.keys().then(async ([name]) =>
        (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname.slice(1))));
      for (const file of visit.unused) assert.ok(!kept.includes(file), `${file} kept`);

      const total = visit.game.reduce((sum, file) => sum + gzipped(file), 0);
      assert.ok(total <= visit.most, `${visit.game.join(' + ')}: ${total} B gzipped, more than ${visit.most} B`);
    } finally {
      await browser.close();
      server.close();
    }
  });
}
