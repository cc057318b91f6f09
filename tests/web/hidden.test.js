// A page that gets no timers for a while (a hidden or frozen tab) does not make the game
// race to catch up when it comes back: the star field's pauses go on at their own pace, so
// it takes its 2.4 s plus the time the page stood still, less at most the pauses' catch-up
// limit of 100 ms.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, waitFor, press} = require('./harness.js');

const StarField = 2400;
const Frozen = 1500;

test('the star field does not race after the page stood still', async () => {
  const game = await openGame();
  const {page} = game;
  try {
    // From the Enter that starts the match to the serve's wait for Enter: the first time
    // the game is suspended for longer than one of the star field's 3 ms pauses.
    await page.evaluate(() => {
      window.starField = {};
      const suspended = Module.paletkiSuspended;
      Module.paletkiSuspended = (wakeAt, wakeOnKey, wakeUp) => {
        const now = performance.now();
        if (window.starField.start && !window.starField.end && (wakeAt < 0 || wakeAt - now > 20)) {
          window.starField.end = now;
        }
        suspended(wakeAt, wakeOnKey, wakeUp);
      };
      document.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') window.starField.start = performance.now();
      }, true);
    });
    await press(page, 'Space', 'ArrowDown', 'Enter');
    const client = await page.createCDPSession();
    await new Promise((resolve) => setTimeout(resolve, 500));
    await client.send('Page.setWebLifecycleState', {state: 'frozen'});
    await new Promise((resolve) => setTimeout(resolve, Frozen));
    await client.send('Page.setWebLifecycleState', {state: 'active'});
    await waitFor(page, () => window.starField.end !== undefined, 'the end of the star field');
    const took = await page.evaluate(() => window.starField.end - window.starField.start);
    // The freeze as the page saw it may be a little shorter than asked: a margin of 300 ms.
    assert.ok(took >= StarField + Frozen - 100 - 300, `the star field took ${took.toFixed(0)} ms`);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
