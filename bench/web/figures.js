// Figures of the web version in headless Chromium: sizes, start-up, the pacing of the star
// field and of the disc grid, and the main thread's busy time. Not a test: it prints what
// it measured beside the targets and never fails on a slow machine.
//
//   NODE_PATH=build/browser-tests/node_modules PALETKI_WEB_SITE=build-web/site \
//   PALETKI_SCRIPT=build/paletki-script node bench/web/figures.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {openGame, canvasColours, press} = require('../../tests/web/harness.js');

const site = process.env.PALETKI_WEB_SITE;

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length;
}

// Records, in the page, every suspension of the game (when, and for how long at most) and
// the time of every key-down before the page's own handler sees it.
async function watchSuspensions(page) {
  await page.evaluate(() => {
    window.figures = {suspensions: [], keys: []};
    const original = Module.paletkiSuspended;
    Module.paletkiSuspended = (wakeAt, wakeOnKey, wakeUp) => {
      const at = performance.now();
      const longest = wakeAt < 0 ? Infinity : wakeAt - at;
      window.figures.suspensions.push({at, longest});
      original(wakeAt, wakeOnKey, wakeUp);
    };
    document.addEventListener('keydown', (event) => window.figures.keys.push({at: performance.now(), key: event.key}),
                              true);
  });
}

// From the last key-down of `key` (the game waits for a key when it comes) to the first
// suspension after it longer than one of the animation's pauses of `pause` ms: the wait for
// a key after the animation. That may begin with a wait of less than `pause` for the next
// present, which then counts as a pause: the figure is exact to within `pause`.
function stretch(figures, key, pause) {
  const start = figures.keys.filter((k) => k.key === key).pop().at;
  const end = figures.suspensions.find((s) => s.at > start && s.longest > pause + 0.5).at;
  return end - start;
}

async function busyMilliseconds(client) {
  const {metrics} = await client.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

async function waitUntil(page, predicate) {
  await page.waitForFunction(predicate, {timeout: 120_000, polling: 10});
}

(async () => {
  const wasm = gzipped('paletki.wasm');
  const js = gzipped('paletki.js');
  console.log(`sizes gzipped: wasm ${wasm} B + js ${js} B = ${wasm + js} B (target <= 40960 B)`);

  const game = await openGame('?clock=12:00:00.00');
  const {page} = game;
  try {
    const startUp = await page.evaluate(() => {
      const navigation = performance.getEntriesByType('navigation')[0];
      return {domContentLoaded: navigation.domContentLoadedEventEnd};
    });
    // The first present is the whole title screen: it is drawn before the game first waits.
    const firstPicture = await page.evaluate(() => performance.getEntriesByName('paletki-first-picture')[0].startTime);
    console.log(`start-up: DOMContentLoaded ${startUp.domContentLoaded.toFixed(1)} ms, the title screen presented ` +
                `${firstPicture.toFixed(1)} ms after navigation (target <= 150 ms)`);

    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    await watchSuspensions(page);

    let before = await busyMilliseconds(client);
    let wallBefore = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    let busy = await busyMilliseconds(client) - before;
    console.log(`title screen waiting 5 s: main thread busy ${(100 * busy / (Date.now() - wallBefore)).toFixed(2)} % ` +
                '(target <= 2 %)');

    await press(page, 'Space');
    before = await busyMilliseconds(client);
    wallBefore = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    busy = await busyMilliseconds(client) - before;
    console.log(`main menu polling 5 s: main thread busy ${(100 * busy / (Date.now() - wallBefore)).toFixed(2)} % ` +
                '(target <= 2 %)');

    await press(page, 'ArrowDown', 'Enter');
    await waitUntil(page, () => window.figures.suspensions.some((s) => s.longest > 20 &&
                                                                 s.at > window.figures.keys.at(-1).at));
    const starField = stretch(await page.evaluate(() => window.figures), 'Enter', 3);
    console.log(`star field: ${starField.toFixed(1)} ms for 2400 ms of pauses, ratio ${(starField / 2400).toFixed(4)} ` +
                '(target <= 1.01)');

    await press(page, 'Enter');
    // The first point, then Escape: the victory screen.
    const marks = [[60, 330], [586, 330]];
    for (;;) {
      const colours = await canvasColours(page, marks);
      if (colours.some((c) => c !== '000000')) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    // The point's last frame and its pause (at most 200 ms), then the wait for a key.
    await new Promise((resolve) => setTimeout(resolve, 500));
    before = await busyMilliseconds(client);
    wallBefore = Date.now();
    await press(page, 'Escape');
    await waitUntil(page, () => window.figures.suspensions.some((s) => s.longest > 20 &&
                                                                 s.at > window.figures.keys.at(-1).at));
    busy = await busyMilliseconds(client) - before;
    const wall = Date.now() - wallBefore;
    const discGrid = stretch(await page.evaluate(() => window.figures), 'Escape', 1);
    console.log(`disc grid: ${discGrid.toFixed(1)} ms for 3290 ms of pauses, ratio ${(discGrid / 3290).toFixed(4)} ` +
                '(target <= 1.01)');
    console.log(`disc grid: main thread busy ${(100 * busy / wall).toFixed(1)} % (target <= 20 %)`);
    const suspensions = await page.evaluate(() => window.figures.suspensions.length);
    console.log(`suspensions of the game so far: ${suspensions}`);
  } finally {
    await game.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
