// A whole two-player match in the page with real key events: Enter for every serve and
// Space after every point, back to the title screen (tests/web/match-play.js).
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, press} = require('./harness.js');
const {playWholeMatch} = require('./match-play.js');

test('a whole two-player match with real keys, back to the title screen', async () => {
  const game = await openGame('?clock=12:00:00.00');
  const {page} = game;
  try {
    await playWholeMatch(page, {
      start: () => press(page, 'Space', 'ArrowDown', 'Enter'),
      serve: () => press(page, 'Enter'),
      next: () => press(page, 'Space'),
      close: () => press(page, 'Space'),
      // Each side's paddle moves only while the ball comes to it: both sides' keys, ten times.
      step: (up) => press(page, ...(up ? ['ArrowUp', 'w'] : ['ArrowDown', 's'])),
    });
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
