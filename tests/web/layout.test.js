// The picture on the page: by default the largest 4:3 area of device pixels that fits,
// centred on black, with sharp pixels: each device pixel is its game pixel's colour, but
// where it straddles a game pixel's edge, where it mixes the two (at most one device pixel
// at each edge), as computed here from the runner's picture; as a choice remembered by the
// browser, the largest whole factor, each game pixel a square. F11, Alt+Enter and a double
// click switch it to full screen and back without a key reaching the game.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {Timeout, openGame, startServer, launchBrowser, runnerPictures, waitFor, waitForPicture, press, pngInPage} =
  require('./harness.js');

const Title = runnerPictures('snap 0 title.png\n').title;
// A browser that has seen the keys' help: the picture has the whole page.
const HelpSeen = () => localStorage.setItem('paletki-help-seen', 'yes');

function viewBox(page) {
  return page.$eval('#view', (view) => {
    const box = view.getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
}

// The picture's place in an area of this many device pixels, by the rule as written here:
// the largest 4:3 area (to the nearest pixel along the side that does not limit it), or the
// largest whole factor where one fits; centred.
function expectedPlace(width, height, wholeFactor) {
  const factor = Math.min(Math.floor(width / 640), Math.floor(height / 480));
  let w = width;
  let h = height;
  if (wholeFactor && factor >= 1) {
    w = 640 * factor;
    h = 480 * factor;
  } else if (width * 3 >= height * 4) {
    w = Math.round(height * 4 / 3);
  } else {
    h = Math.round(width * 3 / 4);
  }
  return {x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), width: w, height: h};
}

async function waitForLayout(page, viewport, wholeFactor) {
  const ratio = viewport.deviceScaleFactor || 1;
  const place = expectedPlace(Math.round(viewport.width * ratio), Math.round(viewport.height * ratio), wholeFactor);
  await waitFor(page, (width) => Math.abs(document.getElementById('view').getBoundingClientRect().width - width) < 0.02,
                `the layout of ${viewport.width} x ${viewport.height}`, place.width / ratio);
  return place;
}

// Until the view shows all it has been given (its worker, where it has one, has drawn it),
// and a frame more.
async function viewDrawn(page) {
  await waitFor(page, () => view.worker === null || view.drawn === view.sent, 'the view drawn');
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Compares a screenshot of the page with the picture scaled here from the runner's: the
// picture scaled up by the smallest whole factors that reach its place (nearest
// neighbour), then sampled linearly at each device pixel's centre. A device pixel of one
// game pixel must be its colour; a mixed one must lie between the colours it mixes, near
// the mix (the browser's linear filter holds its weights to a few bits). The browser may
// put the picture a device pixel off where a CSS position is not whole: the best of the
// places within a pixel counts. Returns the problems found there.
async function sharpnessProblems(page, place, png) {
  await viewDrawn(page);
  const screen = await pngInPage(page, await page.screenshot());
  const title = await pngInPage(page, png);
  try {
    return await page.evaluate((screen, title, place) => {
      // Along one axis: the game pixels an output pixel takes, and the second one's weight.
      const samples = (game, output) => {
        const factor = Math.ceil(output / game);
        const texels = game * factor;
        const result = [];
        for (let i = 0; i < output; ++i) {
          const at = Math.min(Math.max((i + 0.5) * texels / output - 0.5, 0), texels - 1);
          const texel = Math.floor(at);
          const first = Math.floor(texel / factor);
          const second = Math.floor(Math.min(texel + 1, texels - 1) / factor);
          result.push({first, second, weight: second === first ? 0 : at - texel});
        }
        return result;
      };
      const columns = samples(640, place.width);
      const rows = samples(480, place.height);
      const gamePixel = (x, y, c) => title.data[4 * (y * 640 + x) + c];
      const check = (dx, dy) => {
        const problems = [];
        for (let y = 0; y < place.height && problems.length < 5; ++y) {
          const row = rows[y];
          for (let x = 0; x < place.width && problems.length < 5; ++x) {
            const column = columns[x];
            const i = 4 * ((place.y + dy + y) * screen.width + place.x + dx + x);
            for (let c = 0; c < 3; ++c) {
              const mixes = [[column.first, row.first, (1 - column.weight) * (1 - row.weight)],
                             [column.second, row.first, column.weight * (1 - row.weight)],
                             [column.first, row.second, (1 - column.weight) * row.weight],
                             [column.second, row.second, column.weight * row.weight]].filter(([, , w]) => w > 0);
              const values = mixes.map(([gx, gy]) => gamePixel(gx, gy, c));
              const expected = mixes.reduce((sum, [gx, gy, w]) => sum + w * gamePixel(gx, gy, c), 0);
              const seen = screen.data[i + c];
              const low = Math.min(...values) - 2;
              const high = Math.max(...values) + 2;
              const allowed = mixes.length === 1 || low + 4 === high ? 2 : 40;
              if (seen < low || seen > high || Math.abs(seen - expected) > allowed) {
                problems.push(`device pixel (${x}, ${y}) channel ${c}: ${seen}, not ${expected.toFixed(1)}`);
                break;
              }
            }
          }
        }
        return problems;
      };
      let best = null;
      for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1], [-1, 0], [0, -1], [-1, -1], [1, -1], [-1, 1]]) {
        const problems = check(dx, dy);
        if (!best || problems.length < best.length) best = problems;
        if (problems.length === 0) break;
      }
      return best;
    }, screen, title, place);
  } finally {
    await screen.dispose();
    await title.dispose();
  }
}

// The worker's drawing reaches the screen in the compositor's own time, which the frames
// viewDrawn waits for do not bound on a busy machine: the comparison is made again until it
// holds, for at most Timeout, and the last problems found are the answer.
async function settledSharpnessProblems(page, place, png) {
  const deadline = Date.now() + Timeout;
  for (;;) {
    const problems = await sharpnessProblems(page, place, png);
    if (problems.length === 0 || Date.now() > deadline) return problems;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test('the picture fills the largest 4:3 area, centred, with sharp pixels', async (t) => {
  // Device pixels of a laptop, a desktop window, a small window, and a tablet held either way.
  const cases = [
    {width: 1366, height: 768},
    {width: 1400, height: 1000},
    {width: 1000, height: 700},
    {width: 500, height: 400},
    {width: 844, height: 390, deviceScaleFactor: 2},
    {width: 600, height: 900, deviceScaleFactor: 2},
  ];
  const game = await openGame('', cases[0], HelpSeen);
  try {
    await waitForPicture(game.page, Title, 'the title screen');
    for (const viewport of cases) {
      const name = `${viewport.width} x ${viewport.height} at ${viewport.deviceScaleFactor || 1}`;
      await t.test(name, async () => {
        await game.page.setViewport(viewport);
        const place = await waitForLayout(game.page, viewport, false);
        const ratio = viewport.deviceScaleFactor || 1;
        const box = await viewBox(game.page);
        for (const side of ['x', 'y', 'width', 'height']) {
          assert.ok(Math.abs(box[side] * ratio - place[side]) < 0.05, `${side} is ${box[side] * ratio}, not ${place[side]}`);
        }
        assert.deepEqual(await settledSharpnessProblems(game.page, place, Title), []);
      });
    }
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// A browser that cannot hand a canvas to a worker: the page draws the view itself.
test('without a worker\'s canvas the page draws the view itself, as sharply', async () => {
  const viewport = {width: 1000, height: 700};
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => {
      delete HTMLCanvasElement.prototype.transferControlToOffscreen;
      localStorage.setItem('paletki-help-seen', 'yes');
    });
    await page.goto(server.url);
    await waitForPicture(page, Title, 'the title screen');
    assert.equal(await page.evaluate(() => view.worker), null);
    const place = await waitForLayout(page, viewport, false);
    assert.deepEqual(await settledSharpnessProblems(page, place, Title), []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('the whole-factor setting: every game pixel a square, remembered by the browser', async () => {
  const viewport = {width: 1400, height: 1000};
  const game = await openGame('', viewport, HelpSeen);
  const {page} = game;
  const choice = async () => {
    // The choice shows while the mouse moves over the page.
    await page.mouse.move(700, 500);
    await page.mouse.move(710, 505);
    await waitFor(page, () => !document.getElementById('whole-factor').hidden, 'the scaling choice');
    await page.click('#whole-factor');
  };
  try {
    await waitForPicture(page, Title, 'the title screen');
    assert.equal(await page.$eval('#whole-factor', (button) => button.getAttribute('aria-pressed')), 'false');
    await choice();
    let place = await waitForLayout(page, viewport, true);
    assert.deepEqual(place, {x: 60, y: 20, width: 1280, height: 960});
    assert.equal(await page.$eval('#whole-factor', (button) => button.getAttribute('aria-pressed')), 'true');
    assert.equal(await page.$eval('#view', (view) => getComputedStyle(view).imageRendering), 'pixelated');
    // The choice goes a few seconds after the mouse stops.
    await waitFor(page, () => document.getElementById('whole-factor').hidden, 'the scaling choice hidden');
    assert.deepEqual(await settledSharpnessProblems(page, place, Title), []);
    // The choice took no key from the game, and the browser remembers it.
    assert.equal(await page.evaluate(() => Module._paletki_keys_waiting()), 0);
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'running', 'the game running again');
    place = await waitForLayout(page, viewport, true);
    assert.equal(place.width, 1280);
    // And back.
    await choice();
    place = await waitForLayout(page, viewport, false);
    assert.equal(place.width, 1333);
    assert.equal(await page.evaluate(() => localStorage.getItem('paletki-whole-factor')), 'no');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('the picture is an image with a name, for the browser\'s accessibility tree', async () => {
  const game = await openGame('', {width: 1000, height: 700}, HelpSeen);
  try {
    const snapshot = await game.page.accessibility.snapshot();
    const images = [];
    const walk = (node) => {
      if (node.role === 'img' || node.role === 'image') images.push(node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(snapshot);
    assert.deepEqual(images, ['Obraz gry Paletki']);
  } finally {
    await game.close();
  }
});

test('F11, Alt+Enter and a double click switch full screen on and off', async () => {
  const game = await openGame('', {width: 1000, height: 700}, HelpSeen);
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
