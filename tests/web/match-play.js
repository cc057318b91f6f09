// A whole two-player match played in the page, whatever gives the keys (real key events, the
// touch controls): "2 Graczy" from the menu, a serve for every rally and a key after every
// point, nobody moving a paddle (but to end a rally that the still paddles would play for
// ever: the serve comes from the time of day at the game's time, which the page's keys
// decide), until a side has five points; the victory screen with its
// grid and the winner's message, then the title screen again, as the runner draws it after
// a match.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {Timeout, runnerPictures, waitForColours, waitForPicture, canvasColours, paddlesAtStop, pointMarks} = require('./harness.js');

const Black = '000000';
const Blue = '0000aa';
const script = fs.readFileSync(path.join(__dirname, '..', 'scripts', 'two-player-match.script'), 'utf8');
const TitleAfterMatch = runnerPictures(script).title;

// A rally of still paddles that has not ended by then may go on for ever.
const LongRally = 10_000;

// Waits for the next point. `step(up)`, if given, presses each side's Up (or Down) once: a
// rally that has run long is ended by stepping both paddles, one press at a time, until
// both stand at a stop (the top one, the next time the bottom one, by turns), however fast
// or slowly the keys and the ball come; a path the paddles kept meeting there ends at the
// other stop.
async function waitForPoint(page, points, step) {
  const deadline = Date.now() + 2 * Timeout;
  let longAt = Date.now() + LongRally;
  let up = true;
  let moving = false;
  for (;;) {
    const score = await pointMarks(page);
    if (score.left + score.right > points) {
      assert.equal(score.left + score.right, points + 1, `more than one point in a rally (${score.left}:${score.right})`);
      return score;
    }
    assert.ok(Date.now() < deadline, `no point within ${2 * Timeout / 1000} s (score ${score.left}:${score.right})`);
    if (step && Date.now() > longAt) moving = true;
    if (moving) {
      if (await paddlesAtStop(page, up)) {
        moving = false;
        up = !up;
        longAt = Date.now() + LongRally;
      } else {
        await step(up);
        continue;
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// keys: start() from the title screen into the match, serve(), next() after a point,
// close() on the victory screen, and step(up) for a rally that runs long (waitForPoint).
async function playWholeMatch(page, keys) {
  await keys.start();
  await waitForColours(page, Blue, [[45, 35], [595, 295]], 'court');
  await keys.serve();
  let score = {left: 0, right: 0};
  while (score.left < 5 && score.right < 5) {
    score = await waitForPoint(page, score.left + score.right, keys.step);
    if (score.left < 5 && score.right < 5) {
      await keys.next();
      await keys.serve();
    }
  }
  await keys.next();

  // The grid of discs fills the screen, then the screen is cleared for the winner's
  // message, written in one of the grid's colours.
  const deadline = Date.now() + Timeout;
  while ((await canvasColours(page, [[10, 11]]))[0] === Black) {
    assert.ok(Date.now() < deadline, 'no victory grid');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await waitForColours(page, Black, [[10, 11], [45, 35], [595, 295], [10, 471], [630, 11]], 'cleared grid');
  const message = await page.evaluate(() => {
    const pixels = document.getElementById('screen').getContext('2d').getImageData(225, 195, 200, 40).data;
    return pixels.some((value, i) => i % 4 !== 3 && value !== 0);
  });
  assert.ok(message, "no winner's message");
  await keys.close();
  await waitForPicture(page, TitleAfterMatch, 'the title screen after the match');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
}

module.exports = {playWholeMatch, waitForPoint};
