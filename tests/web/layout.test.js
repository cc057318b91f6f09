// The picture on the page: scaled by the largest whole factor of device pixels that fits,
// centred on black, each game pixel a sharp square; F11, Alt+Enter and a double click
// switch it to full screen and back without a key reaching the game.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, runnerPictures, waitFor, waitForPicture, press} = require('./harness.js');

const Title = runnerPictures('snap 0 title.png\n').title;

function canvasBox(page) {
  return page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
}

test('the picture takes the largest whole factor that fits, centred', async (t) => {
  const cases = [
    {name: 'twice', viewport: {width: 1400, height: 1000}, box: {x: 60, y: 20, width: 1280, height: 960}},
    {name: 'once', viewport: {width: 1000, height: 700}, box: {x: 180, y: 110, width: 640, height: 480}},
    {name: 'narrower than the picture', viewport: {width: 500, height: 400},
     box: {x: 0, y: 12.5, width: 500, height: 375}},
    // 1.5 device pixels to a CSS pixel: 1500 x 1200 device pixels hold the picture twice.
    {name: 'high density', viewport: {width: 1000, height: 800, deviceScaleFactor: 1.5},
     box: {x: 73 + 1 / 3, y: 80, width: 853 + 1 / 3, height: 640}},
  ];
  const game = await openGame('', cases[0].viewport);
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        await game.page.setViewport(c.viewport);
        await waitFor(game.page,
                      (width) => Math.abs(document.getElementById('screen').getBoundingClientRect().width - width) < 0.01,
                      `layout for ${c.name}`, c.box.width);
        const box = await canvasBox(game.page);
        for (const side of ['x', 'y', 'width', 'height']) {
          assert.ok(Math.abs(box[side] - c.box[side]) < 0.01, `${side} is ${box[side]}, not ${c.box[side]}`);
        }
      });
    }
    assert.equal(await game.page.$eval('#screen', (canvas) => getComputedStyle(canvas).imageRendering), 'pixelated');
  } finally {
    await game.close();
  }
});

test('each game pixel is a sharp square of the screen', async () => {
  const game = await openGame('', {width: 1400, height: 1000});
  try {
    await waitForPicture(game.page, Title, 'the title screen');
    // The edges of the "MENU" button's outline: white, cyan and black side by side.
    const places = [[268, 48], [268, 70], [269, 70], [270, 70], [267, 70], [305, 67], [372, 92], [373, 92]];
    const seen = await game.page.evaluate(async (points) => {
      const context = document.getElementById('screen').getContext('2d');
      return points.map(([x, y]) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }, places);
    const shot = await game.page.screenshot({encoding: 'base64'});
    const onScreen = await game.page.evaluate(async (base64, points) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      // The 2 x 2 block of each game pixel, at (60, 20) + 2 (x, y).
      return points.map(([x, y]) => [...context.getImageData(60 + 2 * x, 20 + 2 * y, 2, 2).data]);
    }, shot, places);
    places.forEach(([x, y], i) => {
      const block = onScreen[i];
      for (let corner = 0; corner < 4; ++corner) {
        assert.deepEqual(block.slice(corner * 4, corner * 4 + 3), seen[i], `game pixel (${x}, ${y}), corner ${corner}`);
      }
    });
  } finally {
    await game.close();
  }
});

test('F11, Alt+Enter and a double click switch full screen on and off', async () => {
  const game = await openGame('', {width: 1000, height: 700});
  const {page} = game;
  const fullScreen = () => page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : null));
  const toggles = [
    ['F11', () => press(page, 'F11')],
    ['Alt+Enter', async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    }],
    ['a double click', () => page.mouse.click(500, 350, {clickCount: 2})],
  ];
  try {
    await waitForPicture(page, Title, 'the title screen');
    for (const [name, toggle] of toggles) {
      await toggle();
      await waitFor(page, () => document.fullscreenElement !== null, `full screen after ${name}`);
      assert.equal(await fullScreen(), 'stage', `${name} puts the stage with the picture in full screen`);
      await toggle();
      await waitFor(page, () => document.fullscreenElement === null, `a window again after ${name}`);
    }
    // None of it reached the game: the title screen still waits for its key.
    assert.equal(await page.evaluate(() => Module._paletki_keys_waiting()), 0);
    await waitForPicture(page, Title, 'the title screen, untouched');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
