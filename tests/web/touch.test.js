// The touch controls, in Chromium with touch emulation: on a device whose pointer is a
// finger they stand beside the picture (below it on a phone held upright, the picture across
// the whole width above them), never over it, each at least 48 CSS pixels across and high,
// Escape well apart from Enter; a held touch repeats at the PC's own rate, exactly as a held
// key; the first real key hides them and the picture takes their room; and a whole match
// can be played with them alone. Without touch they are not there.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, waitFor, waitForColours, tap, touchDown, touchUp, controlBox} = require('./harness.js');
const {playWholeMatch} = require('./match-play.js');

const Codes = ['KeyW', 'KeyS', 'Escape', 'Enter', 'ArrowUp', 'ArrowDown'];
const Phone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};

function canvasBox(page) {
  return page.$eval('#view', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// How far apart two boxes are: the shortest line between their edges.
function distance(a, b) {
  const across = Math.max(0, a.x - (b.x + b.width), b.x - (a.x + a.width));
  const down = Math.max(0, a.y - (b.y + b.height), b.y - (a.y + a.height));
  return Math.hypot(across, down);
}

const HelpSeen = () => localStorage.setItem('paletki-help-seen', 'yes');

const controlsShown = (page) => page.$eval('#touch', (touch) => !touch.hidden);

test('the touch controls stand beside the picture, never over it', async (t) => {
  const cases = [
    {name: 'phone, landscape', viewport: Phone},
    {name: 'phone, portrait', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
     upright: true},
    {name: 'tablet, portrait', viewport: {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
     upright: true},
    {name: 'tablet, landscape',
     viewport: {width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true}},
    {name: 'small, landscape', viewport: {width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true}},
  ];
  // With the keys' help and without it: the help too takes its room beside the picture.
  for (const helpSeen of [false, true]) {
    const game = await openGame('', cases[0].viewport, helpSeen ? HelpSeen : null);
    try {
      for (const c of cases) {
        await t.test(`${c.name}${helpSeen ? '' : ', with the help'}`, async () => {
          await game.page.setViewport(c.viewport);
          await waitFor(game.page, () => !document.getElementById('touch').hidden, 'the touch controls');
          // The layout follows the resize within a frame.
          await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
          const picture = await canvasBox(game.page);
          assert.ok(picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= c.viewport.width + 0.01 &&
                    picture.y + picture.height <= c.viewport.height + 0.01, `the picture ${JSON.stringify(picture)}`);
          const boxes = {};
          for (const code of Codes) {
            const box = await controlBox(game.page, code);
            boxes[code] = box;
            assert.ok(box.width >= 48 && box.height >= 48, `${code} is ${box.width} x ${box.height}`);
            assert.ok(!overlap(box, picture), `${code} ${JSON.stringify(box)} covers the picture ${JSON.stringify(picture)}`);
          }
          // Escape and Enter: not side by side, at least a control's size apart.
          assert.ok(distance(boxes.Escape, boxes.Enter) >= 48,
                    `Escape ${JSON.stringify(boxes.Escape)} beside Enter ${JSON.stringify(boxes.Enter)}`);
          if (c.upright) {
            // The whole width, at the top, and every control below it.
            assert.ok(Math.abs(picture.width - c.viewport.width) < 0.01, `the picture is ${picture.width} wide`);
            assert.ok(picture.y <= 1, `the picture starts at ${picture.y}`);
            for (const code of Codes) {
              assert.ok(boxes[code].y >= picture.y + picture.height, `${code} is not below the picture`);
            }
          }
          const helpShown = await game.page.$eval('#help', (help) => !help.hidden);
          assert.equal(helpShown, !helpSeen);
          if (helpShown) {
            const help = await game.page.$eval('#help', (element) => element.getBoundingClientRect().toJSON());
            assert.ok(!overlap(help, picture), `the help ${JSON.stringify(help)} covers the picture`);
            for (const code of Codes) assert.ok(!overlap(help, boxes[code]), `the help covers ${code}`);
          }
        });
      }
    } finally {
      await game.close();
    }
  }
});

test('without a touch screen there are no touch controls', async () => {
  const game = await openGame();
  try {
    assert.equal(await controlsShown(game.page), false);
    assert.equal(await game.page.evaluate(() => document.body.classList.contains('touch')), false);
  } finally {
    await game.close();
  }
});

test('a real key hides the touch controls, and the picture takes their room', async () => {
  // A large touch screen: the picture is larger without the controls' columns.
  const game = await openGame('', {width: 1400, height: 1000, deviceScaleFactor: 1, isMobile: true, hasTouch: true},
                              HelpSeen);
  const {page} = game;
  try {
    assert.equal(await controlsShown(page), true);
    const before = await canvasBox(page);
    // Shift: a key of the keyboard that types nothing; the title screen goes on waiting.
    await page.keyboard.press('Shift');
    await waitFor(page, () => document.getElementById('touch').hidden, 'the controls hidden');
    await waitFor(page, (width) => document.getElementById('view').getBoundingClientRect().width > width,
                  'a larger picture', before.width);
    // 1400 less two columns of 160: 1080 across, 810 high.
    assert.deepEqual(before, {x: 160, y: 95, width: 1080, height: 810});
    const after = await canvasBox(page);
    assert.deepEqual(after, {x: 33, y: 0, width: 1333, height: 1000});
    assert.equal(await page.evaluate(() => Module._paletki_keys_waiting()), 0);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// Each time the game is suspended it has typed the repeats due by its last look at the
// clock: the count of keystrokes typed since the touch went down is one plus the repeats
// due by the PC's rule (the first 500 ms after the press, then 10.9 a second). A repeat is
// never early (a margin of 2 ms for one due at that very moment); it may be late by the
// time the game last ran without looking, which on a busy machine can be several
// milliseconds, so up to one repeat's period (92 ms) late is allowed. The star field reads
// no keys, so they wait in the key buffer (15 at most: the touch is held for 1.3 s, 10
// keystrokes).
test('a held touch repeats at the PC\'s rate, and stops when it is lifted', async () => {
  const game = await openGame('?clock=12:00:00.00', Phone);
  const {page} = game;
  const repeatsDue = (ms) => (ms < 500 ? 0 : 1 + Math.floor((ms - 500) * 109 / 10000));
  try {
    await tap(page, 'Enter', 'ArrowDown', 'Enter');
    await page.evaluate(() => {
      window.held = {samples: []};
      const control = document.querySelector('.control[data-code="ArrowUp"]');
      control.addEventListener('pointerdown', () => {
        window.held.down = performance.now();
      });
      control.addEventListener('pointerup', () => {
        window.held.up = performance.now();
      });
      const suspended = Module.paletkiSuspended;
      Module.paletkiSuspended = (wakeAt, wakeOnKey, wakeUp) => {
        if (window.held.down !== undefined) {
          window.held.samples.push({at: performance.now(), keys: Module._paletki_keys_waiting()});
        }
        suspended(wakeAt, wakeOnKey, wakeUp);
      };
    });
    // Still in the star field: the court's band is not there yet.
    assert.equal(await page.evaluate(() => Module._paletki_keys_waiting()), 0);
    await touchDown(page, 'ArrowUp');
    await new Promise((resolve) => setTimeout(resolve, 1300));
    await touchUp(page);
    await waitFor(page, () => window.held.up !== undefined && window.held.samples.some((s) => s.at > window.held.up + 200),
                  'the game after the touch');
    const held = await page.evaluate(() => window.held);
    const during = held.samples.filter((s) => s.at < held.up);
    assert.ok(during.length > 10, `only ${during.length} suspensions while the touch was held`);
    for (const sample of during) {
      const since = sample.at - held.down;
      assert.ok(sample.keys >= 1 + repeatsDue(since - 92) && sample.keys <= 1 + repeatsDue(since + 2),
                `${sample.keys} keystrokes ${since.toFixed(1)} ms after the touch went down`);
    }
    // The game runs before the page takes the touch's end, so the last of these is the count
    // at the release: the touch repeated.
    const atRelease = during[during.length - 1].keys;
    assert.ok(atRelease >= 3, `${atRelease} keystrokes in a touch of 1.3 s`);
    // Lifted: nothing more, while the star field goes on (its 2.4 s are not over yet).
    for (const sample of held.samples.filter((s) => s.at >= held.up)) {
      assert.ok(sample.keys <= atRelease, `${sample.keys} keystrokes after the touch was lifted`);
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('a whole two-player match with the touch controls alone, back to the title screen', async () => {
  const game = await openGame('?clock=12:00:00.00', Phone);
  const {page} = game;
  try {
    await playWholeMatch(page, {
      start: () => tap(page, 'Enter', 'ArrowDown', 'Enter'),
      serve: () => tap(page, 'Enter'),
      next: () => tap(page, 'Enter'),
      close: () => tap(page, 'Enter'),
      step: (up) => tap(page, ...(up ? ['ArrowUp', 'KeyW'] : ['ArrowDown', 'KeyS'])),
    });
    assert.equal(await controlsShown(page), true);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// A paddle answers its side's controls while the ball travels toward it.
test('the side\'s controls move its paddle', async () => {
  const game = await openGame('?clock=12:00:00.00', Phone);
  const {page} = game;
  try {
    await tap(page, 'Enter', 'ArrowDown', 'Enter');
    await waitForColours(page, '0000aa', [[45, 35], [595, 295]], 'court');
    await tap(page, 'Enter');
    // The paddle's top row, looked for inside the court only: a star outside it may be
    // magenta too.
    const top = (x) => page.evaluate((column) => {
      const fieldTop = 55;
      const pixels = document.getElementById('screen').getContext('2d').getImageData(column, fieldTop, 1, 221).data;
      for (let y = 0; y < 221; ++y) if (pixels[4 * y] === 0xaa && pixels[4 * y + 2] === 0xaa) return fieldTop + y;
      return -1;
    }, x);
    assert.equal(await top(70), 130);
    assert.equal(await top(570), 130);
    // One side's pair of controls moves its paddle up and down, the other's moves nothing.
    await tap(page, 'KeyW', 'ArrowUp');
    await waitFor(page, () => {
      const context = document.getElementById('screen').getContext('2d');
      const magenta = (x, y) => context.getImageData(x, y, 1, 1).data[0] === 0xaa;
      return magenta(70, 125) !== magenta(570, 125);
    }, 'one paddle moved up');
    const moved = (await top(70)) === 125 ? 70 : 570;
    const still = moved === 70 ? 570 : 70;
    assert.equal(await top(moved), 125);
    assert.equal(await top(still), 130);
    await tap(page, moved === 70 ? 'KeyS' : 'ArrowDown');
    await waitFor(page, (x) => {
      const context = document.getElementById('screen').getContext('2d');
      return context.getImageData(x, 125, 1, 1).data[0] === 0;
    }, 'the paddle back down', moved);
    assert.equal(await top(moved), 130);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
