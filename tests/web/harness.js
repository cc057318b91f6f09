// Helpers for the browser tests: the web version served by the relay's own site handler on
// a server of the test's on 127.0.0.1 (port 0), in Debian's Chromium, headless, driven
// through the DevTools protocol with puppeteer-core; the pictures compared with the headless
// runner's, for a script of the test's or for the page's own recording.
// Nothing here sleeps for a fixed time to let the game catch up: every wait polls for the
// state it expects and gives up only after a generous timeout.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {siteHandler} = require('../../online/server/site.js');

const Timeout = 60_000;  // milliseconds for any one expected state

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (ctest sets it; see tests/web/CMakeLists.txt)`);
  return value;
}

const site = path.resolve(required('PALETKI_WEB_SITE'));
const runner = path.resolve(required('PALETKI_SCRIPT'));

// The site folder (or a copy of it) served as people serve it: by the shipped relay's own
// handler (online/server/site.js, what ./play-web.sh and serve-online.sh --site run), on
// a server of the test's own. close() stops it at once, open connections too: the site is
// gone. It takes addresses as long as a browser sends (2 MiB), for tests of long page
// parameters. `served(file, bytes)`, if given, hears of every file it answers with.
function startServer(root = site, served = null) {
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    throw new Error(`no web version in ${root}: build it first (./play-web.sh --build)`);
  }
  const handle = siteHandler(root);
  const server = http.createServer({maxHeaderSize: 4 << 20}, (request, response) => {
    if (served) {
      const end = response.end.bind(response);
      response.end = (data, ...rest) => {
        if (response.statusCode === 200 && data) {
          const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
          served(path.relative(root, path.join(root, name.endsWith('/') ? name + 'index.html' : name)), data.length);
        }
        return end(data, ...rest);
      };
    }
    handle(request, response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const close = () => {
        server.close();
        server.closeAllConnections();
      };
      resolve({url: `http://127.0.0.1:${server.address().port}/`, close});
    });
  });
}

function chromiumPath() {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(folder, 'chromium');
    if (folder && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH (tools/install-deps.sh --web --test installs it)');
}

// Chromium as this machine runs it: headless, no network of its own, a fresh profile; and
// any further switches.
async function launchBrowser(switches = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...switches];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args, pipe: true});
  const slowdown = Number(process.env.PALETKI_PAGE_SLOWDOWN || 1);
  if (slowdown > 1) {
    browser.on('targetcreated', async (target) => {
      const page = await target.page().catch(() => null);
      if (page) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', {rate: slowdown}).catch(() => {});
    });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, {recursive: true, force: true});
    }
  };
  return browser;
}

// A page at `url` in a browser of its own (with these further switches), its uncaught
// errors collected: {browser, page, problems}. `beforeLoad`, if given, runs in the page
// before any of its own scripts (stand-ins for what headless Chromium cannot have, such as
// gamepads).
async function openPage(url, viewport = {width: 1400, height: 1000}, beforeLoad = null, switches = []) {
  const browser = await launchBrowser(switches);
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url);
  return {browser, page, problems};
}

// Everything a test needs: the server, the browser, and the game's page at `query`, running
// (openPage says what `viewport` and `beforeLoad` are).
async function openGame(query = '', viewport = undefined, beforeLoad = null) {
  const server = await startServer();
  const {browser, page, problems} = await openPage(server.url + query, viewport, beforeLoad);
  await waitFor(page, () => document.body.dataset.state === 'running' &&
                            performance.getEntriesByName('paletki-first-picture').length > 0,
                'the game running');
  const close = async () => {
    await browser.close();
    server.close();
  };
  return {server, browser, page, problems, close};
}

// Polls `predicate` in the page until it holds.
async function waitFor(page, predicate, what, ...args) {
  try {
    await page.waitForFunction(predicate, {timeout: Timeout, polling: 20}, ...args);
  } catch (error) {
    throw new Error(`no ${what} within ${Timeout / 1000} s: ${error.message}`);
  }
}

// The runner's pictures for a script: {name: PNG bytes}, from `snap TIME NAME.png` lines.
function runnerPictures(script) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-runner-'));
  try {
    fs.writeFileSync(path.join(work, 'test.script'), script);
    childProcess.execFileSync(runner, ['test.script'], {cwd: work, stdio: ['ignore', 'pipe', 'pipe']});
    const pictures = {};
    for (const file of fs.readdirSync(work).filter((name) => name.endsWith('.png'))) {
      pictures[path.basename(file, '.png')] = fs.readFileSync(path.join(work, file));
    }
    return pictures;
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// The page's own recording so far, as the game keeps it (js/recording.js).
function pageRecording(page) {
  return page.evaluate(() => recordingText());
}

// The runner's picture where the page's recording leaves the game: the recording replayed
// headless, with the time of day the page started at, to where its keys run out.
async function replayPicture(page) {
  return runnerPictures((await pageRecording(page)) + 'snap 999999999999999 replay.png\n').replay;
}

// A PNG (its bytes) decoded inside the page by the browser itself, without colour
// conversion: a handle to its ImageData, for page.evaluate. Dispose of it when done.
function pngInPage(page, png) {
  return page.evaluateHandle(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, bitmap.width, bitmap.height);
  }, Buffer.from(png).toString('base64'));
}

// Pixels of the canvas that differ from a picture decoded by pngInPage, and the first of them.
function canvasDifference(page, picture) {
  return page.evaluate((expected) => {
    const canvas = document.getElementById('screen');
    const actual = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    if (canvas.width !== expected.width || canvas.height !== expected.height) return {count: -1};
    let count = 0;
    let first = null;
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] !== expected.data[i] || actual[i + 1] !== expected.data[i + 1] ||
          actual[i + 2] !== expected.data[i + 2]) {
        if (first === null) {
          const pixel = i / 4;
          first = {x: pixel % canvas.width, y: Math.floor(pixel / canvas.width),
                   actual: [...actual.slice(i, i + 3)], expected: [...expected.data.slice(i, i + 3)]};
        }
        ++count;
      }
    }
    return {count, first};
  }, picture);
}

// Pixels of the canvas that differ from a PNG, and the first of them.
async function pictureDifference(page, png) {
  const picture = await pngInPage(page, png);
  try {
    return await canvasDifference(page, picture);
  } finally {
    await picture.dispose();
  }
}

// Waits until the canvas shows exactly this picture.
async function waitForPicture(page, png, what) {
  const deadline = Date.now() + Timeout;
  const picture = await pngInPage(page, png);
  let difference;
  try {
    for (;;) {
      difference = await canvasDifference(page, picture);
      if (difference.count === 0) return;
      if (Date.now() > deadline) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  } finally {
    await picture.dispose();
  }
  throw new Error(`the page never showed the runner's picture of ${what}: ${difference.count} pixels differ, ` +
                  `first ${JSON.stringify(difference.first)}`);
}

// Colour of canvas pixels, as 'rrggbb'.
function canvasColours(page, points) {
  return page.evaluate((places) => {
    const context = document.getElementById('screen').getContext('2d');
    return places.map(([x, y]) => {
      const [r, g, b] = context.getImageData(x, y, 1, 1).data;
      return [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
    });
  }, points);
}

// The point marks' centres on row 330, the first point's first: the left side's white marks
// and the right side's red ones. A mark is the circles of radius 1 to 7 around its centre.
const LeftMarkColumns = [57, 74, 91, 108, 125];
const RightMarkColumns = [583, 566, 549, 532, 515];

// The marks of one side on the canvas: a mark counts when the four points of its circle of
// radius 3 straight left of, right of, above and below its centre all have the side's
// colour, and the marks before it count. The star field stays on the screen where the marks
// go, and any one pixel of a mark's place may hold a star of any colour but white.
async function sideMarks(page, columns, colour) {
  const points = columns.flatMap((x) => [[x - 3, 330], [x + 3, 330], [x, 327], [x, 333]]);
  const colours = await canvasColours(page, points);
  let count = 0;
  while (count < columns.length && colours.slice(4 * count, 4 * count + 4).every((c) => c === colour)) ++count;
  return count;
}

// The score as the point marks under the court show it.
async function pointMarks(page) {
  return {
    left: await sideMarks(page, LeftMarkColumns, 'ffffff'),
    right: await sideMarks(page, RightMarkColumns, 'aa0000'),
  };
}

async function waitForColours(page, colour, points, what) {
  const deadline = Date.now() + Timeout;
  let seen;
  for (;;) {
    seen = await canvasColours(page, points);
    if (seen.every((c) => c === colour)) return;
    if (Date.now() > deadline) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no ${what} within ${Timeout / 1000} s: ${JSON.stringify(points)} are ${seen}, not ${colour}`);
}

// Keys pressed and released one after the other, as a person types them.
async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

const KeysWaiting = () => Module._paletki_keys_waiting();

// The touch controls, by the key each one is (its KeyboardEvent.code): 'KeyW', 'Enter'.
// Touches are the browser's own touch events (DevTools' Input.dispatchTouchEvent), as a
// finger makes them; the page must have touch emulation on (a viewport with hasTouch).
function controlBox(page, code) {
  return page.$eval(`.control[data-code="${code}"]`, (control) => {
    const box = control.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
}

async function touchDown(page, code) {
  const box = await controlBox(page, code);
  const client = await touchClient(page);
  await client.send('Input.dispatchTouchEvent',
                    {type: 'touchStart', touchPoints: [{x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1}]});
}

async function touchUp(page) {
  const client = await touchClient(page);
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function tap(page, ...codes) {
  for (const code of codes) {
    await touchDown(page, code);
    await touchUp(page);
  }
}

// Whether both paddles stand at their top (or bottom) stop: a row of each bar that only a bar
// at that stop covers is magenta.
async function paddlesAtStop(page, up) {
  const row = up ? 56 : 274;
  const colours = await canvasColours(page, [[70, row], [570, row]]);
  return colours.every((colour) => colour === 'aa00aa');
}

// The page's own controls in the stage's corners, shown while a mouse moves over the page:
// the mouse moved until they are (a move over the page reaches no game).
async function revealCornerControls(page) {
  const viewport = page.viewport();
  const deadline = Date.now() + Timeout;
  for (let i = 0; ; ++i) {
    await page.mouse.move(viewport.width / 2 + (i % 2) * 10, viewport.height / 2);
    if (await page.$eval('#recording', (controls) => !controls.hidden)) return;
    if (Date.now() > deadline) throw new Error(`the corner's controls never shown within ${Timeout / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A tap on an element of the page (its centre), as a finger makes it.
async function tapElement(page, selector) {
  const box = await page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
  const client = await touchClient(page);
  const point = {x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1};
  await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

const touchClients = new WeakMap();
async function touchClient(page) {
  if (!touchClients.has(page)) touchClients.set(page, await page.createCDPSession());
  return touchClients.get(page);
}

module.exports = {
  site, Timeout, openPage, openGame, launchBrowser, startServer, waitFor, runnerPictures, pageRecording, replayPicture,
  pngInPage, pictureDifference, waitForPicture,
  canvasColours, pointMarks, waitForColours, paddlesAtStop, press, KeysWaiting, controlBox, touchDown, touchUp, tap,
  tapElement, revealCornerControls,
};
