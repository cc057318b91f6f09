// Two players on two pages play a whole two-player match through the real relay, with real
// key events on both pages: the creator opens the room by its control and chooses
// "2 Graczy", the guest joins by the link, serves and goes on after every point; nobody
// moves a paddle (but to end a rally that would go on for ever), so the match runs to five
// points and its victory screen, and the title screen follows on both. A watcher who joins mid-match shows the victory message as the
// players do. Both sides' picture hashes agree checkpoint for checkpoint, and with the
// runner's replay of the room's timeline.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {runnerPictures, waitFor, waitForPicture, press} = require('./harness.js');
const {startRelay, openPlayer, openRoom, phase, victoryMessageShown, playUntilVictory, canvasPixels,
       sameGameEverywhere, waitingForKey, victoryMessageOn} = require('./online-play.js');

const Title = runnerPictures('snap 0 title.png\n').title;

test('a whole match between two pages through the relay, watched by a third', async (t) => {
  const relay = await startRelay();
  const creator = await openPlayer(relay.base + '/');
  t.after(async () => {
    for (const someone of [creator, guest, watcher]) if (someone) await someone.close();
    await relay.close();
  });
  let guest = null;
  let watcher = null;
  const link = await openRoom(creator);
  guest = await openPlayer(link);
  await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
  assert.equal(await creator.page.evaluate(() => document.body.dataset.onlineRole), 'right');
  assert.equal(await guest.page.evaluate(() => document.body.dataset.onlineRole), 'left');
  await waitForPicture(creator.page, Title, 'the title screen on the creator\'s page');
  await waitForPicture(guest.page, Title, 'the title screen on the guest\'s page');

  // The creator leaves the title screen and chooses "2 Graczy".
  await press(creator.page, 'Space', 'ArrowDown', 'Enter');
  // The guest serves and goes on after every point (whenever the game waits for a key)
  // until the victory message shows; a watcher arrives in the middle of the match.
  const played = playUntilVictory(guest, 'Enter', [creator, guest]);
  await new Promise((resolve) => setTimeout(resolve, 15_000));
  watcher = await openPlayer(link);
  await phase(watcher, 'Playing', 'the watcher following the game');
  assert.equal(await watcher.page.evaluate(() => document.body.dataset.onlineRole), 'watcher');
  // Caught up, it follows live: its game no more than a second behind the players'.
  await waitFor(watcher.page, () => Module._paletki_online_game_time() > 15_000 &&
                                    document.getElementById('online-text').textContent !== 'Nadrabiam grę…',
                'the watcher caught up');
  const gameTime = (someone) => someone.page.evaluate(() => Module._paletki_online_game_time());
  for (let sample = 0; sample < 5; ++sample) {
    const [playing, watching] = await Promise.all([gameTime(creator), gameTime(watcher)]);
    assert.ok(playing - watching <= 1000, `the watcher ${playing - watching} ms of game behind`);
    await new Promise((resolve) => setTimeout(resolve, 700));
  }
  await played;
  await victoryMessageShown(creator);
  await victoryMessageShown(watcher);
  assert.deepEqual(await canvasPixels(watcher), await canvasPixels(creator), 'the watcher\'s picture is the players\'');

  // Any key closes the victory screen: the title screen drawn afresh (in the drawing state
  // the match left), waiting for a key, the same on every page.
  await press(guest.page, 'Enter');
  await waitFor(creator.page, () => !document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480)
    .data.every((v, i) => i % 4 === 3 || v === 0) && true, 'a picture after the victory screen');
  const deadline = Date.now() + 30_000;
  let same = false;
  while (!same && Date.now() < deadline) {
    same = await waitingForKey(creator);
    const pixels = await canvasPixels(creator);
    same = same && !(await victoryMessageOn(creator)) &&
           JSON.stringify(await canvasPixels(guest)) === JSON.stringify(pixels) &&
           JSON.stringify(await canvasPixels(watcher)) === JSON.stringify(pixels);
  }
  assert.ok(same, 'the title screen after the match, the same on the three pages');
  const {checkpoints} = await sameGameEverywhere([creator, guest]);
  assert.ok(checkpoints > 150, `${checkpoints} checkpoints`);
  for (const someone of [creator, guest, watcher]) assert.deepEqual(someone.problems, []);
});
