// What keeping and restoring the page's whole game state costs: the wasm memory in use
// copied out (a keep) and the same bytes copied back (a restore) at every other frame of a
// rally, while the game is suspended, and what the game's frames between them cost; in
// Debian's Chromium, headless, driven as the browser tests drive it (tests/web/harness.js). The in-page part is a hook of the benchmark's own
// (state-copy-hook.js); the page is the site as built. Each run is a fresh browser on a
// fresh server: a two-player match, the serve, the rally with nobody moving until its point.
// Prints the median and the worst of every copy over all runs.
// Not a test: it never fails on a slow machine. But a run whose game went wrong (its
// picture after the rally not the runner's for the page's own recording) or whose copies
// were of nothing is no figure: it ends the benchmark with an error.
//
//   NODE_PATH=build/browser-tests/node_modules PALETKI_WEB_SITE=build-web/site \
//   PALETKI_SCRIPT=build/paletki-script node bench/web/state-copy.js [RUNS]
'use strict';

const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {launchBrowser, press, waitFor, waitForColours, waitForPicture, pointMarks, replayPicture} =
  require('../../tests/web/harness.js');
const {siteHandler} = require('../../online/server/site.js');
const {installStateCopy} = require('./state-copy-hook.js');

const site = path.resolve(process.env.PALETKI_WEB_SITE);
const Runs = Number(process.argv[2] || 5);
const PointTimeout = 60_000;

// The site as the relay serves it, but cross-origin isolated: only then does Chromium give
// performance.now() its 5 µs steps rather than 100 µs, too coarse for one copy.
function startIsolatedServer() {
  const handle = siteHandler(site);
  const server = http.createServer((request, response) => {
    response.setHeader('Cross-Origin-Opener-Policy', 'same-origin');
    response.setHeader('Cross-Origin-Embedder-Policy', 'require-corp');
    handle(request, response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => {
        server.close();
        server.closeAllConnections();
      },
    }));
  });
}

async function oneRun() {
  const server = await startIsolatedServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(server.url);
    await waitFor(page, () => document.body.dataset.state === 'running' &&
                              performance.getEntriesByName('paletki-first-picture').length > 0, 'the game running');
    if (!(await page.evaluate(() => self.crossOriginIsolated))) throw new Error('the page is not cross-origin isolated');
    await page.evaluate(installStateCopy);
    await press(page, 'Space', 'ArrowDown', 'Enter');  // "2 Graczy"
    await waitForColours(page, '0000aa', [[45, 35], [595, 295]], 'court');
    const before = await page.evaluate(() => {
      const look = window.stateCopy.look();
      window.stateCopy.on = true;
      return look;
    });
    await press(page, 'Enter');  // the serve
    const deadline = Date.now() + PointTimeout;
    for (;;) {
      const score = await pointMarks(page);
      if (score.left + score.right > 0) break;
      if (Date.now() > deadline) throw new Error(`no point within ${PointTimeout / 1000} s`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const figures = await page.evaluate(() => {
      const state = window.stateCopy;
      state.on = false;
      const {keeps, fresh, restores, gameKeeps, gameRestores, wholeKeeps, wholeRestores, frames, unchanged, ranges} = state;
      const after = state.look();
      const outside = after.ranges.filter(([start, end]) => !ranges.some(([from, to]) => from <= start && end <= to));
      return {keeps, fresh, restores, gameKeeps, gameRestores, wholeKeeps, wholeRestores, frames, unchanged, after, outside};
    });
    if (!figures.unchanged) throw new Error('a restore left the memory otherwise than it was kept');
    if (figures.keeps.length === 0) throw new Error('no keep in the rally');
    // The game after all those copies is the game: once it waits for the key after the
    // point, its picture is the runner's for its keys.
    await waitForPicture(page, await replayPicture(page), 'the court after the rally');
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join('; ')}`);
    return {before, ...figures};
  } finally {
    await browser.close();
    server.close();
  }
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return {median, worst: sorted[sorted.length - 1], count: sorted.length};
}

(async () => {
  const all = {keeps: [], fresh: [], restores: [], gameKeeps: [], gameRestores: [], wholeKeeps: [], wholeRestores: [], frames: [],
               inUse: [], game: [], ranges: [], outside: 0};
  let memoryBytes = 0;
  for (let run = 1; run <= Runs; ++run) {
    process.stderr.write(`run ${run} of ${Runs}...\n`);
    const figures = await oneRun();
    for (const name of ['keeps', 'fresh', 'restores', 'gameKeeps', 'gameRestores', 'wholeKeeps', 'wholeRestores', 'frames']) {
      all[name].push(...figures[name]);
    }
    all.inUse.push(figures.before.inUseBytes, figures.after.inUseBytes);
    all.game.push(figures.before.gameBytes);
    all.ranges.push(figures.before.ranges.length);
    all.outside += figures.outside.length;
    memoryBytes = figures.before.memoryBytes;
  }
  const browser = await launchBrowser();
  const version = await browser.version();
  await browser.close();
  const load = os.loadavg().map((value) => value.toFixed(2)).join(' ');
  console.log(`${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${os.cpus().length} cores, ${version}, ` +
              `load average ${load}; ${Runs} runs, a keep and a restore at every other frame of each run's rally`);
  const inUse = summary(all.inUse);
  console.log(`wasm memory ${(memoryBytes / 1024).toFixed(0)} KiB, in use (4 KiB blocks not zero) ${(inUse.median / 1024).toFixed(0)} KiB ` +
              `(largest ${(inUse.worst / 1024).toFixed(0)} KiB) in ${Math.max(...all.ranges)} ranges, ` +
              `${(summary(all.game).median / 1024).toFixed(0)} KiB of it but the page's RGBA picture; ` +
              `blocks in use after a rally outside the ranges looked at before it: ${all.outside}\n`);
  console.log(`| ${'figure'.padEnd(58)} | ${'median'.padStart(8)} | ${'worst'.padStart(8)} | samples |`);
  console.log(`|${'-'.repeat(60)}|${'-'.repeat(10)}|${'-'.repeat(10)}|---------|`);
  const rows = [
    ['keep: the memory in use into a kept buffer (us)', all.keeps],
    ['keep: the memory in use into new buffers (slice) (us)', all.fresh],
    ['restore: the kept buffer back into the memory (us)', all.restores],
    ['keep: the same but the page\'s RGBA picture (us)', all.gameKeeps],
    ['restore: the same but the page\'s RGBA picture (us)', all.gameRestores],
    [`keep: the whole memory, ${(memoryBytes / 1048576).toFixed(0)} MiB (us)`, all.wholeKeeps],
    [`restore: the whole memory, ${(memoryBytes / 1048576).toFixed(0)} MiB (us)`, all.wholeRestores],
    ['a frame of the game: call back to next suspension (us)', all.frames],
  ];
  for (const [name, values] of rows) {
    const {median, worst, count} = summary(values.map((ms) => ms * 1000));
    console.log(`| ${name.padEnd(58)} | ${median.toFixed(1).padStart(8)} | ${worst.toFixed(1).padStart(8)} | ${String(count).padStart(7)} |`);
  }
})().catch((error) => {
  console.error(`state-copy: ${error.stack || error}`);
  process.exit(1);
});
