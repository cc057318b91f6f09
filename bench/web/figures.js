// Figures of the web version in Debian's Chromium, headless, driven through the DevTools
// protocol as the browser tests drive it: sizes, start-up to the complete title screen, the
// pacing of the star field and of the disc grid, the main thread's busy time, and the
// latency from a key to the picture that shows it. Each run is a fresh browser on a fresh
// server; the table gives the median of the runs and their spread beside each target.
// Then the picture on common screens, one run each: its share of the screen's limiting
// side and the widest blur of a game pixel's edge (paletki-bench picture-figures, on a
// screenshot of the title screen), beside the pacing and the main thread's busy time there.
// Not a test: it never fails on a slow machine (bench/run-web.sh runs it), but a run that
// goes wrong ends it with an error, and a run that fails its own sanity (a figure missing,
// no suspension of the game during the disc grid, an animation in far less time than its
// pauses) is no figure at all: it is named after the tables, and the benchmark exits with 1.
//
//   NODE_PATH=build/browser-tests/node_modules PALETKI_WEB_SITE=build-web/site \
//   PALETKI_SCRIPT=build/paletki-script PALETKI_BENCH=build/paletki-bench node bench/web/figures.js [RUNS]
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {startServer, launchBrowser, runnerPictures, pointMarks, press, waitFor, pngInPage} =
  require('../../tests/web/harness.js');
const {watchPage} = require('./page-watch.js');
const {traced, pageThread, busyMilliseconds} = require('./trace.js');

const site = path.resolve(process.env.PALETKI_WEB_SITE);
const benchProgram = path.resolve(process.env.PALETKI_BENCH);
const Runs = Number(process.argv[2] || 5);
const Title = runnerPictures('snap 0 title.png\n').title;
const StarFieldPauses = 800 * 3;
const DiscGridPauses = 47 * 70;
const ServeFrameDelay = 50;
const IdleStretch = 4000;
const ServiceWorker = 'service-worker.js';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(site, file)), {level: 9}).length;
}

// The first snapshot of the canvas that holds the whole title picture, as the runner draws it.
async function titleComplete(page) {
  const title = await pngInPage(page, Title);
  try {
    return await page.evaluate(({data: expected}) => {
      for (const {at, pixels} of window.benchWatch.snapshots) {
        if (pixels.length === expected.length && pixels.every((value, i) => i % 4 === 3 || value === expected[i])) return at;
      }
      return null;
    }, title);
  } finally {
    await title.dispose();
  }
}

// Records every suspension of the game: when, and for how long at most.
function watchSuspensions(page) {
  return page.evaluate(() => {
    window.benchWatch.suspensions = [];
    const original = Module.paletkiSuspended;
    Module.paletkiSuspended = (wakeAt, wakeOnKey, wakeUp) => {
      const at = performance.now();
      window.benchWatch.suspensions.push({at, longest: wakeAt < 0 ? Infinity : wakeAt - at});
      original(wakeAt, wakeOnKey, wakeUp);
    };
  });
}

// From the last key-down of `key` to the first suspension after it longer than one of the
// animation's pauses of `pause` ms: the animation's wall time, up to the game's wait for a
// key after it. That wait may begin with a wait for the next present shorter than `pause`,
// which then counts as a pause: the figure is exact to within `pause`.
async function stretch(page, key, pause) {
  await waitFor(page, (k, p) => {
    const keys = window.benchWatch.keys.filter((e) => e.key === k);
    const start = keys[keys.length - 1].at;
    return window.benchWatch.suspensions.some((s) => s.at > start && s.longest > p + 0.5);
  }, `the end of the animation after ${key}`, key, pause);
  return page.evaluate((k, p) => {
    const keys = window.benchWatch.keys.filter((e) => e.key === k);
    const start = keys[keys.length - 1].at;
    const end = window.benchWatch.suspensions.find((s) => s.at > start && s.longest > p + 0.5).at;
    return {start, end};
  }, key, pause);
}

// The main thread's busy share of an idle stretch of `ms` milliseconds in which nothing
// touches the page.
async function idleBusy(page, ms) {
  let marks;
  const events = await traced(page, async () => {
    const from = await page.evaluate(() => performance.mark('bench-idle-start').startTime);
    await sleep(ms);
    const to = await page.evaluate(() => performance.mark('bench-idle-end').startTime);
    marks = {from, to};
  });
  const thread = pageThread(events, 'bench-idle-start', marks.from);
  return busyMilliseconds(events, thread, marks.from, marks.to) / (marks.to - marks.from);
}

// Keys typed one by one, `gap` ms apart, while each picture put on the canvas records the
// page's `probe`; for each key, from its key-down to the first picture after it that
// `effect(key, probe, before)` accepts (before: the probe of the last picture before the
// key), or nothing if no picture shows an effect before the next key for which
// `sameThing(next, key)` holds.
async function latencies(page, probe, keys, gap, effect, sameThing) {
  await page.evaluate((name) => {
    window.benchWatch.probe = name;
  }, probe);
  const first = await page.evaluate(() => window.benchWatch.keys.length);
  for (const key of keys) {
    await press(page, key);
    await sleep(gap);
  }
  await sleep(200);
  const {puts, keys: typed} = await page.evaluate(() => {
    window.benchWatch.probe = null;
    return {puts: window.benchWatch.puts.filter((p) => p.probe !== undefined), keys: window.benchWatch.keys};
  });
  const found = [];
  typed.slice(first).forEach((key, i, all) => {
    const next = all.slice(i + 1).find((other) => sameThing(other.key, key.key));
    const until = next ? next.at : Infinity;
    const before = puts.filter((p) => p.at < key.at).pop();
    const shown = puts.find((p) => p.at > key.at && p.at < until && effect(key.key, p.probe, before && before.probe));
    if (shown) found.push(shown.at - key.at);
  });
  return found;
}

// The page's animation frame period: the median of 60 frames.
function framePeriod(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const frame = (time) => {
      times.push(time);
      if (times.length < 61) {
        requestAnimationFrame(frame);
        return;
      }
      const periods = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
      resolve(periods[30]);
    };
    requestAnimationFrame(frame);
  }));
}

async function waitForFirstPoint(page) {
  const deadline = Date.now() + 120_000;
  for (let score = await pointMarks(page); score.left + score.right === 0; score = await pointMarks(page)) {
    if (Date.now() > deadline) throw new Error('no point within 120 s');
    await sleep(50);
  }
}

// The screens the picture is measured on, in CSS pixels and device pixels to a CSS pixel.
const Screens = [
  {width: 1366, height: 768}, {width: 1280, height: 800}, {width: 1920, height: 1080}, {width: 2560, height: 1440},
  {width: 3840, height: 2160}, {width: 390, height: 844, deviceScaleFactor: 3},
  {width: 844, height: 390, deviceScaleFactor: 3}, {width: 820, height: 1180, deviceScaleFactor: 2},
];

// The picture's share of the limiting side and its widest blur, from a screenshot of the
// title screen.
async function pictureFigures(page) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-bench-'));
  try {
    const file = path.join(work, 'title.png');
    await page.screenshot({path: file});
    const lines = childProcess.execFileSync(benchProgram, ['picture-figures', file], {encoding: 'utf8'});
    const figures = Object.fromEntries(lines.trim().split('\n').map((line) => line.split(' ')).map(([k, v]) => [k, +v]));
    return {share: figures.picture_share, blur: figures.picture_widest_blur_px};
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// One run in a fresh browser: everything at 1400 x 1000 (full), or on `viewport` the
// picture's figures, the pacing and the disc grid's busy time alone.
async function oneRun(viewport = {width: 1400, height: 1000}, full = true) {
  const server = await startServer();
  const browser = await launchBrowser();
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(watchPage);
    // A browser that has seen the keys' help: the picture keeps its place throughout.
    await page.evaluateOnNewDocument(() => localStorage.setItem('paletki-help-seen', 'yes'));
    await page.goto(server.url + '?clock=12:00:00.00');
    await waitFor(page, () => document.body.dataset.state === 'running' && window.benchWatch.puts.length > 0,
                  'the first picture');
    await sleep(300);
    figures.startUp = await titleComplete(page);
    if (!full) {
      Object.assign(figures, await pictureFigures(page));
      await press(page, 'Space', 'ArrowDown');
      await sleep(300);
      await pacing(page, figures);
      return figures;
    }

    // A second visit: the site from the service worker's cache, if the page has one.
    if (fs.existsSync(path.join(site, ServiceWorker))) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await waitFor(page, () => document.body.dataset.state === 'running' && window.benchWatch.puts.length > 0,
                    'the first picture again');
      await sleep(300);
      figures.startUpAgain = await titleComplete(page);
    }

    figures.titleBusy = await idleBusy(page, IdleStretch);
    await press(page, 'Space');
    await sleep(300);
    figures.menuBusy = await idleBusy(page, IdleStretch);

    // Down from "MENU" to "2 Graczy", then down and up between it and "Vs Komputer".
    const menuKeys = ['ArrowDown'];
    for (let i = 0; i < 6; ++i) menuKeys.push('ArrowDown', 'ArrowUp');
    figures.menuLatency = await latencies(
        page, 'menu', menuKeys, 150,
        (key, probe, before) => probe === (key === 'ArrowUp' || before !== 2 ? 2 : 3), () => true);

    await pacing(page, figures, async () => {
      // Each side's keys in turn while the ball travels toward one of them.
      const rallyKeys = [];
      for (let i = 0; i < 4; ++i) rallyKeys.push('w', 'ArrowUp', 's', 'ArrowDown');
      const side = (key) => (key === 'w' || key === 's' ? 0 : 1);
      figures.rallyLatency = await latencies(
          page, 'paddles', rallyKeys, 100,
          (key, probe, before) => before !== undefined && probe[side(key)] !== before[side(key)],
          (other, key) => side(other) === side(key));
    });
    figures.frame = await framePeriod(page);
  } finally {
    await browser.close();
    server.close();
  }
  return figures;
}

// From the main menu on "2 Graczy": the star field, the serve (then `inRally`), the first
// point, and the disc grid after Escape, with the main thread's busy time during it.
async function pacing(page, figures, inRally = async () => {}) {
  await watchSuspensions(page);
  await press(page, 'Enter');
  let span = await stretch(page, 'Enter', 3);
  figures.starField = (span.end - span.start) / StarFieldPauses;

  await press(page, 'Enter');
  await sleep(200);
  await inRally();

  await waitForFirstPoint(page);
  // The point's last frame and its pause (at most 200 ms), then the wait for a key.
  await sleep(500);
  let escapeMark;
  const events = await traced(page, async () => {
    await press(page, 'Escape');
    span = await stretch(page, 'Escape', 1);
    escapeMark = await page.evaluate(() => performance.getEntriesByName('bench-key-Escape').pop().startTime);
  });
  figures.discGrid = (span.end - span.start) / DiscGridPauses;
  figures.discGridResumes = await page.evaluate(
      (from, to) => window.benchWatch.suspensions.filter((s) => s.at >= from && s.at < to).length, span.start, span.end);
  const thread = pageThread(events, 'bench-key-Escape', escapeMark);
  figures.discGridBusy = busyMilliseconds(events, thread, span.start, span.end) / (span.end - span.start);
}

// What makes a run's figures meaningless, one line each; none for a sound run. `full`: a
// run with every figure, else the pacing and the picture's figures on one screen.
function brokenFigures(figures, full) {
  const wrong = [];
  const expected = ['startUp', 'starField', 'discGrid', 'discGridBusy'];
  if (full) {
    expected.push('titleBusy', 'menuBusy', 'frame');
    if (fs.existsSync(path.join(site, ServiceWorker))) expected.push('startUpAgain');
  } else {
    expected.push('share', 'blur');
  }
  for (const name of expected) {
    const value = figures[name];
    if (typeof value !== 'number' || !Number.isFinite(value)) wrong.push(`no ${name} figure`);
  }
  if (full) {
    for (const name of ['menuLatency', 'rallyLatency']) {
      if (!Array.isArray(figures[name]) || figures[name].length === 0) wrong.push(`no key with an effect for ${name}`);
    }
  }
  // The game suspends at each of the grid's pauses; a grid without one did not pause at all.
  if (!(figures.discGridResumes > 0)) wrong.push('the game never suspended during the disc grid');
  // An animation cannot end before its pauses have passed (to within one pause).
  for (const name of ['starField', 'discGrid']) {
    if (figures[name] < 0.99) wrong.push(`${name} took ${figures[name].toFixed(4)} of its pauses' time`);
  }
  for (const name of ['titleBusy', 'menuBusy', 'discGridBusy']) {
    if (figures[name] < 0 || figures[name] > 1) wrong.push(`${name} of ${figures[name]} is no share of the time`);
  }
  return wrong;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// One line of the table: the median of the runs' values and their range, beside the target.
function row(name, values, format, target, limit) {
  const present = values.filter((v) => v !== null && v !== undefined && !Number.isNaN(v));
  if (present.length === 0) return `| ${name.padEnd(52)} | ${'-'.padStart(10)} | ${'-'.padStart(19)} | ${target.padEnd(11)} | -   |`;
  const middle = median(present);
  const spread = `${format(Math.min(...present))} - ${format(Math.max(...present))}`;
  const met = middle <= limit ? 'yes' : 'no';
  return `| ${name.padEnd(52)} | ${format(middle).padStart(10)} | ${spread.padStart(19)} | ${target.padEnd(11)} | ${met.padEnd(3)} |`;
}

(async () => {
  const files = fs.readdirSync(site).filter((name) => fs.statSync(path.join(site, name)).isFile()).sort();
  const sizes = Object.fromEntries(files.map((name) => [name, gzipped(name)]));
  const runs = [];
  const broken = [];
  for (let run = 0; run < Runs; ++run) {
    runs.push(await oneRun());
    for (const why of brokenFigures(runs[run], true)) broken.push(`run ${run + 1}: ${why}`);
    process.stderr.write(`run ${run + 1} of ${Runs} done\n`);
  }
  const browser = await launchBrowser();
  const version = await browser.version();
  await browser.close();

  const all = (name) => runs.map((r) => r[name]);
  const worst = (name) => runs.map((r) => (r[name].length ? Math.max(...r[name]) : null));
  const frame = median(all('frame'));
  const ms = (v) => `${v.toFixed(1)} ms`;
  const ratio = (v) => v.toFixed(4);
  const percent = (v) => `${(100 * v).toFixed(2)} %`;
  const bytes = (v) => `${v} B`;
  const code = sizes['paletki.wasm'] + sizes['paletki.js'];

  console.log(`${new Date().toISOString().slice(0, 10)}, ${os.cpus().length} cores, load average ` +
              `${os.loadavg()[0].toFixed(1)}, ${version}, ${Runs} runs (median, and the runs' range)`);
  console.log(`gzipped: ${files.map((name) => `${name} ${sizes[name]} B`).join(', ')}`);
  console.log(`animation frame: ${frame.toFixed(2)} ms; keys with an effect: main menu ` +
              `${runs.map((r) => r.menuLatency.length).join('/')}, rally ${runs.map((r) => r.rallyLatency.length).join('/')}`);
  const each = (name) => all(name).map((v) => (v === undefined || v === null ? '-' : v.toFixed(1))).join(', ');
  console.log(`each run's start-up: ${each('startUp')} ms; again: ${each('startUpAgain')} ms`);
  console.log(`the game's suspensions during the disc grid: ${all('discGridResumes').join(', ')}`);
  console.log('');
  console.log(`| ${'figure'.padEnd(52)} | ${'median'.padStart(10)} | ${'range of the runs'.padStart(19)} | ` +
              `${'target'.padEnd(11)} | met |`);
  console.log(`|${'-'.repeat(54)}|${'-'.repeat(12)}|${'-'.repeat(21)}|${'-'.repeat(13)}|-----|`);
  const lines = [
    row('wasm + js, gzipped', [code], bytes, '<= 40960 B', 40960),
    row('navigation to the complete title screen', all('startUp'), ms, '<= 150 ms', 150),
    row('the same, again from the service worker\'s cache', all('startUpAgain'), ms, '<= 150 ms', 150),
    row('star field: wall time / 2.400 s of pauses', all('starField'), ratio, '<= 1.01', 1.01),
    row('disc grid: wall time / 3.290 s of pauses', all('discGrid'), ratio, '<= 1.01', 1.01),
    row('main thread busy, disc grid', all('discGridBusy'), percent, '<= 20 %', 0.2),
    row(`main thread busy, title screen waiting (${IdleStretch / 1000} s)`, all('titleBusy'), percent, '<= 2 %', 0.02),
    row(`main thread busy, main menu polling (${IdleStretch / 1000} s)`, all('menuBusy'), percent, '<= 2 %', 0.02),
    row('key to picture, main menu (worst key of a run)', worst('menuLatency'), ms, `<= ${frame.toFixed(1)} ms`, frame),
    row(`key to picture, rally at ${ServeFrameDelay} ms (worst key of a run)`, worst('rallyLatency'), ms,
        `<= ${(frame + ServeFrameDelay).toFixed(1)} ms`, frame + ServeFrameDelay),
  ];
  for (const line of lines) console.log(line);

  console.log('');
  console.log('| screen (CSS px)   | share of the limiting side | widest blur | star field | disc grid | main thread, disc grid |');
  console.log('|-------------------|----------------------------|-------------|------------|-----------|------------------------|');
  console.log('| target            | >= 99 %                    | <= 1 px     | <= 1.01    | <= 1.01   | <= 20 %                |');
  for (const viewport of Screens) {
    // A run in which the star field or the disc grid took less than its pauses went wrong
    // (a key the game did not take where the run expected it): it is run again, twice at most.
    let figures = null;
    for (let attempt = 1; !figures; ++attempt) {
      const got = await oneRun(viewport, false);
      if (got.starField >= 0.99 && got.discGrid >= 0.99) {
        figures = got;
      } else if (attempt === 3) {
        throw new Error(`${viewport.width} x ${viewport.height}: three broken runs (${JSON.stringify(got)})`);
      } else {
        process.stderr.write(`${viewport.width} x ${viewport.height}: a broken run (star field ${got.starField}, ` +
                             `disc grid ${got.discGrid}), again\n`);
      }
    }
    process.stderr.write(`${viewport.width} x ${viewport.height} done\n`);
    const name = `${viewport.width} x ${viewport.height}` +
                 (viewport.deviceScaleFactor ? ` at ${viewport.deviceScaleFactor}x` : '');
    for (const why of brokenFigures(figures, false)) broken.push(`${name}: ${why}`);
    console.log(`| ${name.padEnd(17)} | ${percent(figures.share).padStart(26)} | ${`${figures.blur} px`.padStart(11)} | ` +
                `${ratio(figures.starField).padStart(10)} | ${ratio(figures.discGrid).padStart(9)} | ` +
                `${percent(figures.discGridBusy).padStart(22)} |`);
  }
  if (broken.length > 0) {
    console.error('\nBROKEN: runs that failed their own sanity; their figures above do not count:');
    for (const line of broken) console.error(`  ${line}`);
    process.exit(1);
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
