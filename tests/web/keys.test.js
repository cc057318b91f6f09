// A held key repeats by the page's own PC key repeat (the browser sends one key-down and,
// here, none of its own repeats), and stops when it is released.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, runnerPictures, pictureDifference, waitForPicture, press} = require('./harness.js');

test('a held Down walks the menu to "KONIEC", and its release stops it', async () => {
  const pictures = runnerPictures(`
press 100 Space
press 200 Down Down Down
snap 300 koniec.png
press 400 Up
snap 500 vs.png
`);
  const game = await openGame();
  const {page} = game;
  try {
    await press(page, 'Space');
    // One press and two repeats at least: 500 ms, then 92 ms later.
    await page.keyboard.down('ArrowDown');
    await waitForPicture(page, pictures.koniec, 'the highlight on "KONIEC" while Down is held');
    await page.keyboard.up('ArrowDown');
    // A repeat after the release would take the highlight back down.
    await press(page, 'ArrowUp');
    await waitForPicture(page, pictures.vs, 'the highlight on "Vs Komputer" after one Up');
    // Still there after more than two repeat intervals.
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal((await pictureDifference(page, pictures.vs)).count, 0, 'the highlight moved after the release');
  } finally {
    await game.close();
  }
});
