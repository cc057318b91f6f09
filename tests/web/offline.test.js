// The site as an app: Chromium finds it installable (a manifest with the game's icons and a
// service worker); after its first load it starts and plays with the server gone and the
// browser offline; a new build replaces the kept copy: the page picks up the new worker,
// starts again as the new build, and the older copy is deleted; and a damaged kept copy is
// never answered, and a game that cannot start says so and loads afresh from the network.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {site, Timeout, startServer, launchBrowser, openPage, runnerPictures, replayPicture, waitFor, waitForPicture, press} =
    require('./harness.js');

const SiteFiles = ['index.html', 'paletki.js', 'paletki.wasm', 'paletki-online.js', 'paletki-online.wasm',
                   'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-192.png',
                   'icon-maskable-512.png', 'service-worker.js'];

// The page with its service worker in charge: the site's files are kept.
async function openKept(url) {
  const {browser, page, problems} = await openPage(url);
  await waitFor(page, () => document.body.dataset.state === 'running', 'the game running');
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker in charge');
  return {browser, page, problems};
}

const keptCaches = (page) => page.evaluate(() => caches.keys());

test('Chromium finds the site installable, with the game\'s icons', async () => {
  const server = await startServer();
  const {browser, page, problems} = await openKept(server.url);
  try {
    const client = await page.createCDPSession();
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    // The app's identity is its own, not the address it was first installed from; it is a
    // picture wider than high, and so is the screen it wants.
    const {appId} = await client.send('Page.getAppId');
    assert.equal(appId, new URL('/paletki', server.url).href);
    const described = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(described.orientation, 'landscape');
    // Each icon: a square PNG of the size it names, opaque, with the court's magenta paddle
    // in it; in a maskable one, within the middle circle that every launcher's shape keeps.
    const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
      const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let paddle = false;
      let opaque = true;
      for (let i = 0; i < pixels.length; i += 4) {
        const x = (i / 4) % bitmap.width - bitmap.width / 2;
        const y = Math.floor(i / 4 / bitmap.width) - bitmap.height / 2;
        const kept = icon.purpose !== 'maskable' || Math.hypot(x, y) <= 0.4 * bitmap.width;
        paddle = paddle || (kept && pixels[i] === 0xaa && pixels[i + 1] === 0 && pixels[i + 2] === 0xaa);
        opaque = opaque && pixels[i + 3] === 255;
      }
      return {sizes: icon.sizes, purpose: icon.purpose, width: bitmap.width, height: bitmap.height, paddle, opaque};
    })), described.icons);
    assert.deepEqual(icons.map((icon) => `${icon.sizes} ${icon.purpose}`),
                     ['192x192 any', '512x512 any', '192x192 maskable', '512x512 maskable']);
    for (const icon of icons) {
      assert.equal(`${icon.width}x${icon.height}`, icon.sizes);
      assert.ok(icon.paddle, `no paddle in the ${icon.sizes} ${icon.purpose} icon`);
      assert.ok(icon.opaque, `the ${icon.sizes} ${icon.purpose} icon is not opaque`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('after its first load the game starts and plays offline', async () => {
  const pictures = runnerPictures('snap 50 title.png\n');
  const server = await startServer();
  const {browser, page, problems} = await openKept(server.url + '?clock=12:00:00');
  try {
    // The server is gone and the browser has no network.
    server.close();
    await page.setOfflineMode(true);
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'running', 'the game running offline');
    await waitForPicture(page, pictures.title, 'the title screen offline');
    await press(page, 'Space', 'ArrowDown', 'Enter');
    await waitForPicture(page, await replayPicture(page), 'the court after the star field, offline');
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

// A new build, as the build makes it: another page, and the service worker's script written
// anew by the build's own step, whose version follows the files' content.
function newBuild(folder) {
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="build" content="new">\n<title>'));
  const source = path.join(__dirname, '..', '..', 'platform', 'web');
  childProcess.execFileSync(process.env.PALETKI_CMAKE || 'cmake', [
    `-DSITE=${folder}`, `-DTEMPLATE=${path.join(source, 'site', 'service-worker.js.in')}`,
    `-DFILES=${SiteFiles.filter((file) => file !== 'service-worker.js').join(',')}`, '-P',
    path.join(source, 'ServiceWorker.cmake'),
  ]);
}

const workerVersion = (folder) =>
  fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8').match(/const Version = '([0-9a-f]+)'/)[1];

test('a new build replaces the kept copy', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-site-'));
  for (const file of SiteFiles) fs.copyFileSync(path.join(site, file), path.join(folder, file));
  const server = await startServer(folder);
  const {browser, page, problems} = await openKept(server.url);
  try {
    const first = workerVersion(folder);
    const before = await keptCaches(page);
    assert.equal(before.length, 1);
    assert.ok(before[0].endsWith(first), `the copy ${before[0]} is not of version ${first}`);

    newBuild(folder);
    const second = workerVersion(folder);
    assert.notEqual(second, first, 'the new build has the same version');
    // The kept page starts; its worker finds the new one, which keeps the new files, takes
    // over, and the page, which took no key yet, starts again as the new build.
    await page.reload();
    const deadline = Date.now() + Timeout;
    for (;;) {
      const seen = await page.evaluate(() => document.querySelector('meta[name="build"]') !== null).catch(() => false);
      if (seen) break;
      assert.ok(Date.now() < deadline, 'the page never became the new build');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await waitFor(page, () => document.body.dataset.state === 'running', 'the new build running');
    await waitFor(page, (version) => caches.keys().then((kept) => kept.length === 1 && kept[0].endsWith(version)),
                  'only the new copy kept', second);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

test('a game in play is not cut short by a new build', async () => {
  const pictures = runnerPictures('press 100 Space\npress 200 Down\nsnap 250 menu.png\n');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-site-'));
  for (const file of SiteFiles) fs.copyFileSync(path.join(site, file), path.join(folder, file));
  const server = await startServer(folder);
  const {browser, page, problems} = await openKept(server.url);
  try {
    await press(page, 'Space', 'ArrowDown');
    await waitForPicture(page, pictures.menu, 'the highlight on "2 Graczy"');
    await page.evaluate(() => {
      window.stillHere = true;
      window.workerChanged = false;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        window.workerChanged = true;
      });
    });
    newBuild(folder);
    const second = workerVersion(folder);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await waitFor(page, () => window.workerChanged, 'the new worker in charge');
    // It takes charge first and deletes the older copy as it starts.
    await waitFor(page, (version) => caches.keys().then((kept) => kept.length === 1 && kept[0].endsWith(version)),
                  'only the new copy kept', second);
    // The same page, the game where it was.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.evaluate(() => window.stillHere), true);
    await waitForPicture(page, pictures.menu, 'the same menu');
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

// The site's folder may hold other pages of its server: the worker answers only the game's.
test('other pages of the folder are not answered with the game', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-site-'));
  for (const file of SiteFiles) fs.copyFileSync(path.join(site, file), path.join(folder, file));
  fs.writeFileSync(path.join(folder, 'other.html'), '<!doctype html><title>Other</title><p id="other">other</p>');
  const server = await startServer(folder);
  const {browser, page} = await openKept(server.url);
  try {
    await page.goto(server.url + 'other.html');
    assert.equal(await page.title(), 'Other');
    await page.goto(server.url + 'index.html?clock=12:00:00.00');
    await waitFor(page, () => document.body.dataset.state === 'running', 'the game from its index.html');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});

// Damages the kept copy of a file of the site, as a disk or an interrupted write might.
function damageKept(page, file, how) {
  return page.evaluate(async (name, damage) => {
    const [kept] = await caches.keys();
    const cache = await caches.open(kept);
    const response = await cache.match(name);
    let bytes = new Uint8Array(await response.arrayBuffer());
    if (damage === 'half') {
      bytes = bytes.slice(0, bytes.length >> 1);
    } else {
      bytes[bytes.length >> 1] ^= 0xff;
    }
    await cache.put(name, new Response(bytes, {headers: response.headers}));
  }, file, how);
}

// The kept copy's bytes of a file, as hex of its SHA-256, or nothing.
function keptDigest(page, file) {
  return page.evaluate(async (name) => {
    const kept = await caches.keys();
    if (kept.length !== 1) return null;
    const response = await (await caches.open(kept[0])).match(name);
    if (!response) return null;
    const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
    return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
  }, file);
}

const siteDigest = (file) => require('node:crypto').createHash('sha256').update(fs.readFileSync(path.join(site, file)))
                                 .digest('hex');

test('a damaged kept file is never answered: the worker fetches this build\'s again', async () => {
  const title = runnerPictures('snap 0 title.png\n').title;
  const server = await startServer();
  const {browser, page, problems} = await openKept(server.url);
  try {
    for (const [file, how] of [['paletki.js', 'half'], ['paletki.wasm', 'flipped'], ['index.html', 'half']]) {
      await damageKept(page, file, how);
      assert.notEqual(await keptDigest(page, file), siteDigest(file));
      await page.reload();
      await waitFor(page, () => document.body.dataset.state === 'running', `the game running after ${file} was damaged`);
      await waitForPicture(page, title, `the title screen after ${file} was damaged`);
      assert.equal(await keptDigest(page, file), siteDigest(file), `the kept ${file} is not this build's again`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('a game that cannot start says so, and loads afresh from the network', async () => {
  const title = runnerPictures('snap 0 title.png\n').title;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-site-'));
  for (const file of SiteFiles) fs.copyFileSync(path.join(site, file), path.join(folder, file));
  const server = await startServer(folder);
  const {browser, page} = await openKept(server.url);
  try {
    // Neither the kept copy nor the server has a whole paletki.js.
    await damageKept(page, 'paletki.js', 'half');
    const script = path.join(folder, 'paletki.js');
    const whole = fs.readFileSync(script);
    fs.writeFileSync(script, whole.subarray(0, whole.length >> 1));
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'stalled', 'the page saying the game did not start');
    const notice = await page.$eval('#notice', (element) => (element.hidden ? '' : element.innerText));
    assert.match(notice, /Gra nie uruchomiła się/);
    assert.match(notice, /Wczytaj grę ponownie z sieci/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'reload');

    // The server has the whole file again: the offer loads it, and the offline copy anew.
    fs.writeFileSync(script, whole);
    await Promise.all([page.waitForNavigation(), page.click('#reload')]);
    await waitFor(page, () => document.body.dataset.state === 'running', 'the game running from the network');
    await waitForPicture(page, title, 'the title screen from the network');
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'a service worker in charge again');
    assert.equal(await keptDigest(page, 'paletki.js'), siteDigest('paletki.js'));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
