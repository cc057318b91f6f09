// The page's side of the desktop-against-page tests (desktop_hosts_page*.sh): node
// page-guest.js LINK OUT [--point] [--trust-spki HASH]. Opens the room's link in a headless
// Chromium and plays the left side with real key events, as the browser tests' guest does:
// once the court is there (the desktop chose "2 Graczy"), Enter whenever the game waits for
// a key, until the victory message (a long rally ended by both paddles, the desktop's through
// xdotool); then a key closes it, and once the title screen is back the page's picture
// hashes and timeline go into OUT/page.pictures and OUT/page.timeline. With --point it plays
// only until the first point, and writes them then. It says each step on stdout ("playing",
// "victory", "title"; "point") and keeps the page in the room until OUT/finish appears.
// --trust-spki: Chromium takes a certificate whose chain holds the key of that SHA-256
// (base64), the test's own authority's. --anyone: LINK is the site's page, where the page
// takes a place in the relay's queue by "Graj z kimkolwiek" (desktop_plays_anyone.sh).
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {waitFor, press, revealCornerControls} = require('../../web/harness.js');
const {openPlayer, phase, playUntilPoint, playUntilVictory, victoryMessageShown, victoryMessageOn, waitingForKey,
       pictures, timeline} = require('../../web/online-play.js');

const [link, out, ...options] = process.argv.slice(2);
const onePoint = options.includes('--point');
const anyone = options.includes('--anyone');
const spki = options.includes('--trust-spki') ? options[options.indexOf('--trust-spki') + 1] : null;

// The desktop's paddle, for a rally that runs long (which both paddles end): its keys go
// to the desktop's window, which has the X server's keyboard focus.
const desktop = {
  page: {
    keyboard: {
      press: async (key) => childProcess.execFileSync('xdotool', ['key', key === 'ArrowUp' ? 'Up' : 'Down']),
    },
  },
};

function court() {
  const data = document.getElementById('screen').getContext('2d').getImageData(45, 35, 1, 1).data;
  return data[0] === 0 && data[1] === 0 && data[2] === 0xaa;
}

async function waitForFile(file, timeout) {
  const deadline = Date.now() + timeout;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) throw new Error(`no ${file} within ${timeout / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function writeGame(guest) {
  const hashes = await pictures(guest);
  fs.writeFileSync(path.join(out, 'page.pictures'), hashes.map((p) => `${p.time} ${p.version} ${p.hash}\n`).join(''));
  fs.writeFileSync(path.join(out, 'page.timeline'), await timeline(guest));
}

async function main() {
  const guest = await openPlayer(link, spki ? [`--ignore-certificate-errors-spki-list=${spki}`] : []);
  try {
    if (anyone) {
      await waitFor(guest.page, () => document.body.dataset.state === 'running', 'the game running');
      await revealCornerControls(guest.page);
      await guest.page.click('#online-anyone');
      console.log('queued');
    }
    await phase(guest, 'Playing', 'the game started');
    const role = await guest.page.evaluate(() => document.body.dataset.onlineRole);
    if (role !== 'left') throw new Error(`the page plays the ${role} side`);
    console.log('playing');
    await waitFor(guest.page, court, 'the court (the desktop chose "2 Graczy")');
    if (onePoint) {
      await playUntilPoint(guest, 'Enter', [guest, desktop]);
      await writeGame(guest);
      console.log('point');
    } else {
      await playUntilVictory(guest, 'Enter', [guest, desktop]);
      await victoryMessageShown(guest);
      console.log('victory');
      await press(guest.page, 'Enter');
      const deadline = Date.now() + 30_000;
      while (!(await waitingForKey(guest) && !(await victoryMessageOn(guest)))) {
        if (Date.now() > deadline) throw new Error('no title screen after the victory screen');
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await writeGame(guest);
      console.log('title');
    }
    await waitForFile(path.join(out, 'finish'), 120_000);
    if (guest.problems.length > 0) throw new Error(`the page's errors: ${guest.problems.join('; ')}`);
  } finally {
    // The tab closed first, as a person closes it: its player leaves on the way (pagehide),
    // and the word goes out before the browser ends, which closing the browser at once can
    // cut short on a busy machine.
    await guest.page.close().catch(() => {});
    await guest.close();
  }
}

main().then(() => process.exit(0), (error) => {
  console.error(`page-guest: ${error.stack || error}`);
  process.exit(1);
});
