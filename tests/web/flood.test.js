// A flood of keys while the game is busy with its star field: the key buffer never holds
// more than its 15 keystrokes, the page keeps answering and drawing, and the game goes on
// as the runner's does once it reads the keys.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {Timeout, openGame, replayPicture, waitForPicture, press} = require('./harness.js');

const Presses = 1000;

test('a flood of keys leaves the page responsive and the key buffer bounded', async () => {
  const game = await openGame('?clock=12:00:00');
  const {page} = game;
  try {
    // After the page's own key handler: the buffer after each key, and whether the star
    // field was still being drawn (the court's blue band not there yet).
    await page.evaluate(() => {
      window.flood = {keys: 0, most: 0, duringStarField: true};
      window.addEventListener('keydown', (event) => {
        if (event.key !== 'x') return;
        window.flood.keys++;
        window.flood.most = Math.max(window.flood.most, Module._paletki_keys_waiting());
        const [r, g, b] = document.getElementById('screen').getContext('2d').getImageData(45, 35, 1, 1).data;
        if (r === 0 && g === 0 && b === 0xaa) window.flood.duringStarField = false;
      });
    });
    await press(page, 'Space', 'ArrowDown', 'Enter');

    const client = await page.createCDPSession();
    const key = {key: 'x', code: 'KeyX', windowsVirtualKeyCode: 88};
    const sent = [];
    for (let i = 0; i < Presses; ++i) {
      sent.push(client.send('Input.dispatchKeyEvent', {type: 'keyDown', text: 'x', ...key}));
      sent.push(client.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key}));
    }
    await Promise.all(sent);

    // The page answers and still draws animation frames.
    let timer;
    const answered = await Promise.race([
      page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true)))),
      new Promise((resolve) => {
        timer = setTimeout(() => resolve(false), Timeout);
      }),
    ]);
    clearTimeout(timer);
    assert.ok(answered, 'no animation frame after the flood');
    // The game takes keys in at the end of its pauses, so on a busy machine the whole flood
    // may come within one pause and the buffer fill only after it: watch it between the
    // game's slices until the court's blue band is drawn.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const look = () => {
            window.flood.most = Math.max(window.flood.most, Module._paletki_keys_waiting());
            const [r, g, b] = document.getElementById('screen').getContext('2d').getImageData(45, 35, 1, 1).data;
            if (r === 0 && g === 0 && b === 0xaa) resolve();
            else setTimeout(look, 0);
          };
          look();
        }),
    );
    const flood = await page.evaluate(() => window.flood);
    console.log(JSON.stringify(flood));
    assert.equal(flood.keys, Presses);
    assert.ok(flood.most <= 15, `the key buffer held ${flood.most} keystrokes`);
    if (flood.duringStarField) assert.equal(flood.most, 15, 'a whole flood during the star field fills the buffer');

    // The flood's keys are x, which the serve's wait for Enter reads and drops; the court is
    // the runner's for the page's own recording, the flood in it.
    await waitForPicture(page, await replayPicture(page), 'the court after the flood');
    await press(page, 'Enter');
    // The serve: the light blue ball appears on the field.
    await page.waitForFunction(() => {
      const pixels = document.getElementById('screen').getContext('2d').getImageData(80, 60, 480, 210).data;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] === 0x55 && pixels[i + 1] === 0x55 && pixels[i + 2] === 0xff) return true;
      }
      return false;
    }, {timeout: Timeout, polling: 20});
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
