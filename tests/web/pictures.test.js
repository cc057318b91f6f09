// The page shows the runner's pictures pixel for pixel for the same keys and the same time
// of day: the title screen, the main menu's highlight, the level menu, and the courts of
// both match kinds after their star fields (whose stars come from the time of day).
'use strict';

const test = require('node:test');
const {openGame, runnerPictures, waitForPicture, press} = require('./harness.js');

// The runner's clock runs from its start, the page's `clock` stands still: the star field
// seeds at the Enter that starts the match, 300 ms (resp. 400 ms) into the script.
test('two-player match: title screen, menu, court after the star field', async () => {
  const pictures = runnerPictures(`
clock 12:00:00
snap 50 title.png
press 100 Space
press 200 Down
snap 250 menu.png
press 300 Enter
snap 4000 court.png
`);
  const game = await openGame('?clock=12:00:00.30');
  try {
    await waitForPicture(game.page, pictures.title, 'the title screen');
    await press(game.page, 'Space', 'ArrowDown');
    await waitForPicture(game.page, pictures.menu, 'the highlight on "2 Graczy"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, pictures.court, 'the court after the star field');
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
press 400 Enter
snap 4000 court.png
`);
  const game = await openGame('?clock=12:00:00.40');
  try {
    await press(game.page, 'Space', 'ArrowDown', 'ArrowDown');
    await waitForPicture(game.page, pictures.menu, 'the highlight on "Vs Komputer"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, pictures.levels, 'the level menu');
    await press(game.page, 'ArrowDown');
    await waitForPicture(game.page, pictures.level, 'the highlight on "Poziom 1"');
    await press(game.page, 'Enter');
    await waitForPicture(game.page, pictures.court, 'the computer match court after the star field');
  } finally {
    await game.close();
  }
});
