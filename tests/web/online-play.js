// Helpers for the online browser tests: the real relay (./serve-online.sh) serving the site
// on 127.0.0.1, players' pages each in a Chromium of its own, the room opened by its control
// and joined by its link, the victory message seen on the canvas, both sides' picture
// hashes and the runner's replay of the room's timeline.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {site, openPage, paddlesAtStop, pointMarks, revealCornerControls, waitFor} = require('./harness.js');
const {startRelayProgram} = require('../online/relay-client.js');

const replayTool = process.env.PALETKI_ONLINE_REPLAY;

async function startRelay() {
  return startRelayProgram(['--site', site]);
}

// A player's page at `url`, in a browser of its own (with these further switches);
// {browser, page, problems, close}.
async function openPlayer(url, switches = []) {
  const player = await openPage(url, undefined, null, switches);
  return {...player, close: () => player.browser.close()};
}

// The creator: its page, the room opened by "Graj przez sieć" among the page's own controls
// in the stage's corner (shown while the mouse moves); returns the room's link.
async function openRoom(player) {
  await waitFor(player.page, () => document.body.dataset.state === 'running', 'the game running');
  await revealCornerControls(player.page);
  await Promise.all([player.page.waitForNavigation(), player.page.click('#online-start')]);
  await waitFor(player.page, () => document.body.dataset.onlinePhase === 'WaitingForGuest', 'the room open');
  const link = await player.page.$eval('#online-link', (input) => input.value);
  assert.match(link, /#room=[a-z2-9]{16}$/);
  return link;
}

function phase(player, expected, what) {
  return waitFor(player.page, (want) => document.body.dataset.onlinePhase === want, what || `phase ${expected}`,
                 expected);
}

// The victory message on the canvas: a black screen but for the winner's text at
// (230, 200), in the colour of the last disc.
function isVictoryMessage() {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  let inside = 0;
  for (let y = 0; y < 480; y += 2) {
    for (let x = 0; x < 640; x += 2) {
      const i = (y * 640 + x) * 4;
      if (data[i] + data[i + 1] + data[i + 2] === 0) continue;
      if (x < 225 || x > 450 || y < 195 || y > 230) return false;
      ++inside;
    }
  }
  return inside > 20;
}

function victoryMessageOn(player) {
  return player.page.evaluate(isVictoryMessage);
}

function victoryMessageShown(player) {
  return waitFor(player.page, isVictoryMessage, 'the victory message');
}

// The game waits for a key (a serve, the key after a point, the victory message, a menu),
// as its console says, and its picture is on the canvas.
async function waitingForKey(player) {
  return player.page.evaluate(async () => {
    for (let i = 0; i < 3; ++i) {
      if (!Module._paletki_online_waiting_for_key()) return false;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return true;
  });
}

// A rally of still paddles that has not ended by then may go on for ever (the serve comes
// from the time of day at the game's time).
const LongRally = 10_000;

// Presses `key` on the player's page whenever the game waits for one (a serve, the key
// after a point), until the victory message shows; the message is left standing. `key` may
// be a function of the count of keys pressed so far, which names the next one, or null at a
// wait that should be left standing (a match ended by Escape shows no victory message). A rally
// that runs long is ended by moving the paddles to a stop, up or down by turns, one press at
// a time on every page of `movers` until both stand there.
async function playUntilVictory(player, key, movers = [player], timeout = 240_000) {
  return playUntil(player, key, movers, () => player.page.evaluate(isVictoryMessage), 'victory message', timeout);
}

// The same until the first point: the game waits for a key with a point mark on the court.
async function playUntilPoint(player, key, movers = [player], timeout = 240_000) {
  const scored = async () => {
    const marks = await pointMarks(player.page);
    return marks.left + marks.right > 0;
  };
  return playUntil(player, key, movers, scored, 'point', timeout);
}

// Plays as playUntilVictory says until the game waits for a key and `done()` says so.
async function playUntil(player, key, movers, done, what, timeout) {
  const deadline = Date.now() + timeout;
  let longAt = Date.now() + LongRally;
  let up = true;
  let pressed = 0;
  while (Date.now() < deadline) {
    if (await waitingForKey(player)) {
      longAt = Date.now() + LongRally;
      if (await done()) return;
      const next = typeof key === 'function' ? key(pressed) : key;
      if (next === null) return;
      await player.page.keyboard.press(next);
      ++pressed;
      // The key's way to both games: until it has ended the wait (a key that a menu takes
      // as nothing leaves it waiting).
      await player.page.waitForFunction(() => !Module._paletki_online_waiting_for_key(), {timeout: 2000, polling: 20})
        .catch(() => {});
    } else if (Date.now() > longAt) {
      // One press at a time on every mover's page, until both paddles stand at the stop.
      if (await paddlesAtStop(player.page, up)) {
        up = !up;
        longAt = Date.now() + LongRally;
      } else {
        for (const mover of movers) await mover.page.keyboard.press(up ? 'ArrowUp' : 'ArrowDown');
      }
    } else {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`no ${what} within ${timeout / 1000} s`);
}

async function canvasPixels(player) {
  return player.page.evaluate(() =>
    Array.from(document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data));
}

// This side's picture hashes: [{time, version, hash}].
async function pictures(player) {
  const text = await player.page.evaluate(() => UTF8ToString(Module._paletki_online_pictures()));
  return text.trim().split('\n').filter(Boolean).map((line) => {
    const [time, version, hash] = line.split(' ');
    return {time: Number(time), version, hash};
  });
}

async function timeline(player) {
  return player.page.evaluate(() => Module['paletkiOnlineTimeline']());
}

// The runner's replay of a room's timeline: the picture hashes at the same checkpoints.
function replayHashes(script) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-online-replay-'));
  try {
    fs.writeFileSync(path.join(work, 'room.script'), script);
    const result = childProcess.spawnSync(replayTool, [path.join(work, 'room.script')], {encoding: 'utf8'});
    return result.stdout.trim().split('\n').filter(Boolean).map((line) => {
      const [time, version, hash] = line.split(' ');
      return {time: Number(time), version, hash};
    });
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// Both sides' hashes, checkpoint for checkpoint, and the replay's: the same pictures.
async function sameGameEverywhere(players) {
  const lists = await Promise.all(players.map(pictures));
  const script = await timeline(players[0]);
  for (const player of players.slice(1)) assert.equal(await timeline(player), script, 'one timeline on both sides');
  const replayed = replayHashes(script);
  const shortest = Math.min(...lists.map((list) => list.length));
  assert.ok(shortest > 100, `checkpoints: ${lists.map((list) => list.length)}`);
  for (const list of lists) {
    assert.deepEqual(list.slice(0, shortest), lists[0].slice(0, shortest), 'both sides the same pictures');
  }
  assert.deepEqual(replayed.slice(0, shortest), lists[0].slice(0, shortest), 'the replay the same pictures');
  return {checkpoints: shortest, script};
}

module.exports = {waitingForKey, victoryMessageOn, startRelay, openPlayer, openRoom, phase, victoryMessageShown, playUntilVictory,
                  playUntilPoint, canvasPixels, pictures, timeline,
                  replayHashes, sameGameEverywhere};
