// The page shows the runner's pictures pixel for pixel: for the same keys, the title screen,
// the main menu's highlight and the level menu; and for the page's own recording, the
// courts of both match kinds after their star fields (whose stars come from the time of day
// when each starts, which the recording holds).
'use strict';

const test = require('node:test');
const {openGame, runnerPictures, replayPicture, waitForPicture, press} = require('./harness.js');

test('two-player match: title screen, menu, court after the star field', async () => {
  const pictures = runnerPictures(`
clock 12:00:00
snap 50 title.png
press 100 Space
press 200 Down
snap 250 menu.png
`);
  const game = await openGame('?clock=12:00:00');
  try {
    await waitForPicture(game.page, pictures.title, 'the title screen');
    await press(game.page, 'Space', 'ArrowDown');
    await waitForPicture(game.page, pictures.menu, 'the highlight on "2 Graczy"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, await replayPicture(game.page), 'the court after the star field');
  } finally {
    await game.close();
  }
});

test('computer match: menu, level menu, court after the star field', async () => {
  const pictures = runnerPictures(`
clock 12:00:00
press 100 Space
press 200 Down Down
snap 250 menu.png
press 300 Enter
snap 350 levels.png
press 380 Down
snap 390 level.png
`);
  const game = await openGame('?clock=12:00:00');
  try {
    await press(game.page, 'Space', 'ArrowDown', 'ArrowDown');
    await waitForPicture(game.page, pictures.menu, 'the highlight on "Vs Komputer"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, pictures.levels, 'the level menu');
    await press(game.page, 'ArrowDown');
    await waitForPicture(game.page, pictures.level, 'the highlight on "Poziom 1"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, await replayPicture(game.page), 'the computer match court after the star field');
  } finally {
    await game.close();
  }
});
