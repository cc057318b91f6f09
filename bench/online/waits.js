// The waits of online play between two pages in headless Chromium through the real relay
// and a proxy that holds every chunk back (bench/README.md, "Waits"): how often the game
// says "Czekam na drugiego gracza…" and how often it stands still in play, and how long a
// key takes on both pages, in the main menu and in a rally, by whom it was typed.
//   bench/online/waits.js [ROUND TRIPS] [SECONDS OF RALLY]
// ROUND TRIPS: page to page, comma-separated, each a constant round trip in ms or
// "150+-30" for one drawn anew for every chunk within that range. One JSON line each.
// Needs NODE_PATH and the site as bench/online/run.sh sets them.
'use strict';

const {press, waitFor} = require('../../tests/web/harness.js');
const {DelayProxy} = require('../../tests/online/delay-proxy.js');
const {highlightIn, highlightAt} = require('./menu-highlight.js');
const {startRelay, openPlayer, openRoom, phase} = require('../../tests/web/online-play.js');

const lines = (process.argv[2] || '0,50,150,150+-30').split(',');
const RallySeconds = Number(process.argv[3] || 60);
// A game standing still this much longer than its clock moved, outside a wait for a key.
const StallMs = 40;

class Broken extends Error {}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => (values.length ? [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] : null);
const highest = (values) => (values.length ? Math.max(...values) : null);

// In each page: the notices shown, and the stalls, looked at every animation frame.
function instrument() {
  const bench = {notices: 0, stalls: [], noticeMs: 0};
  window.waitsBench = bench;
  let noticeSince = null;
  new MutationObserver(() => {
    const waiting = document.body.dataset.onlineWaiting === 'yes';
    if (waiting && noticeSince === null) {
      ++bench.notices;
      noticeSince = performance.now();
    } else if (!waiting && noticeSince !== null) {
      bench.noticeMs += performance.now() - noticeSince;
      noticeSince = null;
    }
  }).observe(document.body, {attributes: true, attributeFilter: ['data-online-waiting']});
  let lastTime = -1;
  let lastChange = performance.now();
  let keyWait = false;
  const look = () => {
    const now = performance.now();
    const time = Module._paletki_online_game_time();
    if (Module._paletki_online_waiting_for_key()) keyWait = true;
    if (time !== lastTime) {
      const lag = now - lastChange - (time - lastTime);
      if (lastTime >= 0 && !keyWait && lag > bench.stallMs) bench.stalls.push(Math.round(lag));
      lastTime = time;
      lastChange = now;
      keyWait = false;
    }
    requestAnimationFrame(look);
  };
  bench.stallMs = 0;
  look();
}

// Date.now() when the page's game clock first reaches `time` (or moves, with -1), looked
// at every animation frame.
function clockAt(player, time) {
  return player.page.evaluate((target) => new Promise((resolve) => {
    const from = Module._paletki_online_game_time();
    const look = () => {
      const now = Module._paletki_online_game_time();
      if (target < 0 ? now !== from : now >= target) resolve(Date.now());
      else requestAnimationFrame(look);
    };
    look();
  }), time);
}

const within = (promise, ms, what) =>
  Promise.race([promise, sleep(ms).then(() => { throw new Broken(`${what}: nothing within ${ms} ms`); })]);

// Main menu: Down and Up on the creator's page (the highlight's move on both pages), then
// the guest's Down (its side's "s", which the menu does not take: the clock's move on both).
async function menuKeys(players) {
  await press(players[0].page, 'ArrowDown');
  await sleep(800);
  const times = {creator: {own: [], other: []}, guest: {own: [], other: []}, creatorClock: []};
  for (let i = 0; i < 12; ++i) {
    const byCreator = i < 6;
    const typer = players[byCreator ? 0 : 1];
    const other = players[byCreator ? 1 : 0];
    const slotTop = i % 2 === 0 ? 200 : 150;
    const seen = byCreator ? [highlightAt(typer, slotTop), highlightAt(other, slotTop), clockAt(typer, -1)]
                           : [clockAt(typer, -1), clockAt(other, -1)];
    const pressedAt = Date.now();
    await typer.page.keyboard.press(byCreator ? (i % 2 === 0 ? 'ArrowDown' : 'ArrowUp') : 'ArrowDown');
    const [own, theirs, clock] = await within(Promise.all(seen), 5000, 'menu key');
    const into = times[byCreator ? 'creator' : 'guest'];
    if (byCreator) times.creatorClock.push(clock - pressedAt);
    into.own.push(own - pressedAt);
    into.other.push(theirs - pressedAt);
    await sleep(400);
  }
  return times;
}

// A rally of typical play: a paddle key every 250 ms on each side, and Enter when the game
// waits for a key (typed on each page in turn). For some of the keys, how long until each
// page's clock reaches the key's time (its effect: typed at G, it acts at G + 1 + D), and
// for each Enter how long until each page's clock moves.
async function rally(players, delay) {
  const key = {own: [], other: []};
  const enter = {own: [], other: []};
  const end = Date.now() + RallySeconds * 1000;
  let enters = 0;
  const lead = [];
  const clockNow = () => ({time: Module._paletki_online_game_time(), at: performance.timeOrigin + performance.now(),
                           waiting: Module._paletki_online_waiting_for_key()});
  for (let i = 0; Date.now() < end; ++i) {
    // How far the guest's clock is ahead of the creator's (both running).
    const [c, g] = await Promise.all(players.map((p) => p.page.evaluate(clockNow)));
    if (!c.waiting && !g.waiting) lead.push(Math.round((g.time - (g.at - c.at)) - c.time));
    if (await players[1].page.evaluate(() => Module._paletki_online_waiting_for_key())) {
      const typer = players[enters % 2];
      const other = players[1 - (enters % 2)];
      ++enters;
      const seen = [clockAt(typer, -1), clockAt(other, -1)];
      const pressedAt = Date.now();
      await typer.page.keyboard.press('Enter');
      const [own, theirs] = await within(Promise.all(seen), 5000, 'Enter at a wait');
      enter.own.push(own - pressedAt);
      enter.other.push(theirs - pressedAt);
    } else {
      const [typer, other, keys] = i % 2 === 0 ? [players[0], players[1], ['ArrowUp', 'ArrowDown']]
                                               : [players[1], players[0], ['KeyW', 'KeyS']];
      if (i % 4 < 2) {
        await typer.page.keyboard.press(keys[(i >> 1) % 2]);
      } else {
        const typedAt = await typer.page.evaluate(() => Module._paletki_online_game_time());
        const due = typedAt + 1 + delay;
        const seen = [clockAt(typer, due), clockAt(other, due)];
        const pressedAt = Date.now();
        await typer.page.keyboard.press(keys[(i >> 1) % 2]);
        const [own, theirs] = await within(Promise.all(seen), 5000, 'rally key');
        key.own.push(own - pressedAt);
        key.other.push(theirs - pressedAt);
      }
    }
    await sleep(125);
  }
  return {key, enter, enters, lead};
}

function proxyRange(line) {
  const [middle, jitter] = line.split('+-').map(Number);
  // The proxy's round trip is a page's to the relay: half the pages' one.
  return {fromMs: (middle - (jitter || 0)) / 2, toMs: (middle + (jitter || 0)) / 2, middle};
}

async function figures(relay, line) {
  const range = proxyRange(line);
  let proxy = null;
  let base = relay.base;
  if (range.toMs > 0) {
    proxy = new DelayProxy(Number(new URL(relay.base).port), range);
    base = `http://127.0.0.1:${await proxy.listen()}`;
  }
  const creator = await openPlayer(base + '/');
  const link = await openRoom(creator);
  const guest = await openPlayer(link);
  const players = [creator, guest];
  try {
    await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
    const delay = Number((await creator.page.$eval('#online-delay', (e) => e.textContent)).match(/(\d+) ms/)[1]);
    for (const player of players) await player.page.evaluate(`(${instrument})(); waitsBench.stallMs = ${StallMs};`);
    await waitFor(creator.page, () => Module._paletki_online_waiting_for_key(), 'the title screen');
    await press(creator.page, 'Space');
    await sleep(1500);
    const menu = await menuKeys(players);
    await press(creator.page, 'ArrowUp', 'Enter');
    await sleep(3500);
    const startedAt = Date.now();
    const before = await Promise.all(players.map((p) => p.page.evaluate(() => ({...waitsBench, stalls: waitsBench.stalls.length}))));
    const played = await rally(players, delay);
    const minutes = (Date.now() - startedAt) / 60000;
    const after = await Promise.all(players.map((p) => p.page.evaluate(() => waitsBench)));
    const side = (i) => {
      const stalls = after[i].stalls.slice(before[i].stalls);
      return {noticesPerMinute: Number(((after[i].notices - before[i].notices) / minutes).toFixed(1)),
              stallsPerMinute: Number((stalls.length / minutes).toFixed(1)), stallMedianMs: median(stalls)};
    };
    const summary = (list) => ({median: median(list), most: highest(list), least: list.length ? Math.min(...list) : null});
    if (played.enters < 3) throw new Broken(`rally: only ${played.enters} waits for a key`);
    return {figure: 'waits', roundTripMs: line, delayMs: delay, rallySeconds: RallySeconds, enters: played.enters,
            creator: side(0), guest: side(1), guestLeadMs: summary(played.lead),
            menuKeyMs: {creatorOwn: summary(menu.creator.own), creatorOther: summary(menu.creator.other),
                        guestOwn: summary(menu.guest.own), guestOther: summary(menu.guest.other),
                        creatorOwnClock: summary(menu.creatorClock)},
            rallyKeyOwnMs: summary(played.key.own), rallyKeyOtherMs: summary(played.key.other),
            enterOwnMs: summary(played.enter.own), enterOtherMs: summary(played.enter.other)};
  } finally {
    await creator.close();
    await guest.close();
    if (proxy) proxy.close();
  }
}

module.exports = {instrument, clockAt, highlightAt, highlightIn, median, summary: (list) => ({median: median(list),
  most: highest(list), least: list.length ? Math.min(...list) : null}), sleep, within, Broken, StallMs};

if (require.main === module) (async () => {
  const relay = await startRelay();
  try {
    for (const line of lines) console.log(JSON.stringify(await figures(relay, line)));
  } finally {
    await relay.close();
  }
})().catch((error) => {
  console.error(`broken run: ${error instanceof Broken ? '' : 'waits: '}${error.message}`);
  process.exit(1);
});
