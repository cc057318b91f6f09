// The waits of online play between the desktop game and a page (bench/online/desktop-waits.sh
// starts the X server, the relay and the proxy):
//   node desktop-waits.js host LINK WINDOW SECONDS   (the desktop hosts, started already)
//   node desktop-waits.js join BASE PALETKI SECONDS  (the page hosts, the desktop joins)
// as waits.js for the page; for the desktop, the notices its window's title shows, looked
// at every 20 ms, and its keys' time to the page (its own screen is not looked at).
'use strict';

const childProcess = require('node:child_process');
const util = require('node:util');
const {press, waitFor} = require('../../tests/web/harness.js');
const {openPlayer, openRoom, phase} = require('../../tests/web/online-play.js');
const {instrument, clockAt, highlightAt, summary, sleep, within, Broken, StallMs} = require('./waits.js');

const [mode, linkOrBase, windowOrGame, seconds] = process.argv.slice(2);
const joins = mode === 'join';
let window = joins ? null : windowOrGame;
const RallySeconds = Number(seconds || 60);
const execFile = util.promisify(childProcess.execFile);
const desktopKey = (key) => execFile('xdotool', ['key', key]);

// The desktop's notices: "Czekam" appearing in its title.
function watchTitle() {
  const watch = {notices: 0, stop: false};
  let waiting = false;
  (async () => {
    while (!watch.stop) {
      const {stdout} = await execFile('xdotool', ['getwindowname', window]).catch(() => ({stdout: ''}));
      const now = stdout.includes('Czekam');
      if (now && !waiting) ++watch.notices;
      waiting = now;
      await sleep(20);
    }
  })();
  return watch;
}

async function desktopWindow(pid) {
  for (let i = 0; i < 300; ++i) {
    const {stdout} = await execFile('xdotool', ['search', '--all', '--onlyvisible', '--pid', String(pid), '--name', '^Paletki'])
      .catch(() => ({stdout: ''}));
    if (stdout.trim()) return stdout.trim().split('\n')[0];
    await sleep(100);
  }
  throw new Broken('no window of the desktop game');
}

async function main() {
  // The page: the guest of the desktop's room, or the host of one the desktop joins.
  const guest = await openPlayer(joins ? linkOrBase + '/' : linkOrBase);
  let desktop = null;
  try {
    if (joins) {
      const link = await openRoom(guest);
      desktop = childProcess.spawn(windowOrGame, ['--join', link], {stdio: 'ignore'});
      window = await desktopWindow(desktop.pid);
    }
    await phase(guest, 'Playing', 'the game started');
    const delay = Number((await guest.page.$eval('#online-delay', (e) => e.textContent)).match(/(\d+) ms/)[1]);
    await guest.page.evaluate(`(${instrument})(); waitsBench.stallMs = ${StallMs};`);
    const title = watchTitle();
    await waitFor(guest.page, () => Module._paletki_online_waiting_for_key(), 'the title screen');
    // The creator's keys: the desktop's, or the page's when it hosts.
    const creatorKey = (key) => (joins ? guest.page.keyboard.press({Down: 'ArrowDown', Up: 'ArrowUp', Return: 'Enter', space: 'Space'}[key])
                                       : desktopKey(key));
    await creatorKey('space');
    await sleep(1500);
    await creatorKey('Down');
    await sleep(800);
    const menu = {desktopToPage: [], pageOwn: []};
    for (let i = 0; i < 6; ++i) {
      const slotTop = i % 2 === 0 ? 200 : 150;
      const seen = highlightAt(guest, slotTop);
      const pressedAt = Date.now();
      await creatorKey(i % 2 === 0 ? 'Down' : 'Up');
      menu.desktopToPage.push((await within(seen, 5000, 'desktop menu key')) - pressedAt);
      await sleep(400);
    }
    for (let i = 0; i < 4; ++i) {
      const seen = clockAt(guest, -1);
      const pressedAt = Date.now();
      await (joins ? desktopKey('Down') : guest.page.keyboard.press('ArrowDown'));
      menu.pageOwn.push((await within(seen, 5000, 'page menu key')) - pressedAt);
      await sleep(400);
    }
    await creatorKey('Up');
    await creatorKey('Return');
    await sleep(3500);
    const startedAt = Date.now();
    const before = await guest.page.evaluate(() => ({notices: waitsBench.notices, stalls: waitsBench.stalls.length}));
    const titleBefore = title.notices;
    const enter = {pageOwn: [], desktopToPage: []};
    const key = {pageOwn: [], desktopToPage: []};
    let enters = 0;
    const end = Date.now() + RallySeconds * 1000;
    for (let i = 0; Date.now() < end; ++i) {
      if (await guest.page.evaluate(() => Module._paletki_online_waiting_for_key())) {
        const byPage = enters++ % 2 === 0;
        const seen = clockAt(guest, -1);
        const pressedAt = Date.now();
        await (byPage ? guest.page.keyboard.press('Enter') : desktopKey('Return'));
        enter[byPage ? 'pageOwn' : 'desktopToPage'].push((await within(seen, 5000, 'Enter at a wait')) - pressedAt);
      } else if (i % 2 === 0) {
        const keyName = (i >> 1) % 2 ? 'ArrowUp' : 'ArrowDown';
        if (i % 8 === 0) {
          const due = (await guest.page.evaluate(() => Module._paletki_online_game_time())) + 1 + delay;
          const seen = clockAt(guest, due);
          const pressedAt = Date.now();
          await guest.page.keyboard.press(keyName);
          key.pageOwn.push((await within(seen, 5000, 'rally key')) - pressedAt);
        } else {
          await guest.page.keyboard.press(keyName);
        }
      } else {
        await desktopKey((i >> 1) % 2 ? 'Up' : 'Down');
      }
      await sleep(125);
    }
    const minutes = (Date.now() - startedAt) / 60000;
    const after = await guest.page.evaluate(() => waitsBench);
    title.stop = true;
    const stalls = after.stalls.slice(before.stalls);
    if (enters < 3) throw new Broken(`rally: only ${enters} waits for a key`);
    console.log(JSON.stringify({
      figure: joins ? 'page-desktop waits' : 'desktop-page waits', delayMs: delay, rallySeconds: RallySeconds, enters,
      desktop: {noticesPerMinute: Number(((title.notices - titleBefore) / minutes).toFixed(1))},
      page: {noticesPerMinute: Number(((after.notices - before.notices) / minutes).toFixed(1)),
             stallsPerMinute: Number((stalls.length / minutes).toFixed(1)), stallsMs: stalls},
      // The creator's keys on the page (the highlight) and the guest's (the clock's move).
      menuKeyMs: {creatorsOnPage: summary(menu.desktopToPage), guestsOnPage: summary(menu.pageOwn)},
      rallyKeyPageOwnMs: summary(key.pageOwn),
      enterMs: {pageOwn: summary(enter.pageOwn), desktopToPage: summary(enter.desktopToPage)},
    }));
  } finally {
    await guest.close();
    if (desktop) desktop.kill('SIGTERM');
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(`broken run: ${error instanceof Broken ? '' : 'desktop waits: '}${error.message}`);
  process.exit(1);
});
