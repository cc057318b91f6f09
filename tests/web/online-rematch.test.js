// The same two players play again in the same room: after a match the game goes on to the
// title screen as it always does, the creator drives the menus into a second match, and
// both pages show the same pictures through both matches; the room's one timeline, replayed
// by the runner, gives them too. Each match is one point, then Escape (which ends a match
// with its victory screen, as five points do, but with no winner to name).
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {runnerPictures, waitFor, waitForPicture, press} = require('./harness.js');
const {startRelay, openPlayer, openRoom, phase, playUntilVictory, canvasPixels,
       sameGameEverywhere, waitingForKey, victoryMessageOn} = require('./online-play.js');

const Title = runnerPictures('snap 0 title.png\n').title;

// Waits until both pages wait for a key on the title screen drawn after a victory screen
// (not the first title screen: the court's drawing state shows in it), the same on both.
async function titleAgainOnBoth(creator, guest) {
  const deadline = Date.now() + 30_000;
  while (Date.now() < deadline) {
    if (await waitingForKey(creator) && !(await victoryMessageOn(creator))) {
      const pixels = JSON.stringify(await canvasPixels(creator));
      const lit = JSON.parse(pixels).some((v, i) => i % 4 !== 3 && v !== 0);
      if (lit && JSON.stringify(await canvasPixels(guest)) === pixels) return;
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.fail('the title screen after the match, the same on both pages');
}

test('two matches in one room, the creator driving the menus', async (t) => {
  const relay = await startRelay();
  const creator = await openPlayer(relay.base + '/');
  let guest = null;
  t.after(async () => {
    for (const someone of [creator, guest]) if (someone) await someone.close();
    await relay.close();
  });
  const link = await openRoom(creator);
  guest = await openPlayer(link);
  await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
  await waitForPicture(creator.page, Title, 'the title screen on the creator\'s page');
  await waitForPicture(guest.page, Title, 'the title screen on the guest\'s page');

  const victories = [];
  for (let match = 1; match <= 2; ++match) {
    // The creator leaves the title screen and chooses "2 Graczy"; the guest serves, and
    // after the point ends the match with Escape.
    await press(creator.page, 'Space', 'ArrowDown', 'Enter');
    // The star field, a second without a wait for a key: the menus are behind, so the next
    // wait is the serve's (which takes Enter alone; Escape there would wait for ever).
    await waitFor(creator.page, async () => {
      for (let i = 0; i < 10; ++i) {
        if (Module._paletki_online_waiting_for_key()) return false;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return true;
    }, `match ${match}: the star field`);
    await playUntilVictory(guest, (pressed) => ['Enter', 'Escape', null][pressed], [creator, guest]);
    // The victory screen of a match ended before five points: its disc grid, then a wait for
    // a key on the black screen without a winner's message, on both pages.
    await waitFor(creator.page, async () => {
      for (let i = 0; i < 3; ++i) {
        if (!Module._paletki_online_waiting_for_key()) return false;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data
        .every((v, i) => i % 4 === 3 || v === 0);
    }, `match ${match}: the victory screen's wait on the creator's page`);
    const shown = await canvasPixels(creator);
    assert.deepEqual(await canvasPixels(guest), shown, `match ${match}: the same victory screen on both pages`);
    victories.push(JSON.stringify(shown));
    // Any key closes the victory screen; the title screen follows on both.
    await press(guest.page, 'Enter');
    await titleAgainOnBoth(creator, guest);
  }
  // Two matches were played: both victory screens stood, and still both pages play one room.
  assert.equal(victories.length, 2);
  assert.equal(await creator.page.evaluate(() => document.body.dataset.onlinePhase), 'Playing');
  assert.equal(await guest.page.evaluate(() => document.body.dataset.onlinePhase), 'Playing');
  const {checkpoints} = await sameGameEverywhere([creator, guest]);
  assert.ok(checkpoints > 100, `${checkpoints} checkpoints`);
  for (const someone of [creator, guest]) assert.deepEqual(someone.problems, []);
});
