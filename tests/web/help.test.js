// The keys' help: on a browser's first visit it stands beside the picture, never over it,
// saying in Polish what each screen waits for; the first key that reaches the game (or a
// touch control) takes it away, the picture takes its room, and the browser does not show
// it again. A key the game does not take (a browser's own) leaves it; a gamepad's button
// takes it away too.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, waitFor, tap} = require('./harness.js');

const helpShown = (page) => page.$eval('#help', (help) => !help.hidden);
const box = (page, selector) => page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

test('the help stands beside the picture on a first visit, and goes for good with the first key', async () => {
  const game = await openGame('', {width: 1024, height: 768});
  const {page} = game;
  try {
    assert.equal(await helpShown(page), true);
    const text = await page.$eval('#help', (help) => help.textContent.replace(/\s+/g, ' '));
    for (const words of ['Jak grać', 'dowolny klawisz', 'Enter', 'Esc', 'KONIEC']) {
      assert.ok(text.includes(words), `the help says nothing of "${words}": ${text}`);
    }
    const picture = await box(page, '#view');
    const help = await box(page, '#help');
    assert.ok(!overlap(picture, help), `the help ${JSON.stringify(help)} covers the picture ${JSON.stringify(picture)}`);
    assert.ok(help.x >= picture.x + picture.width, 'the help is not beside the picture');
    // A key of the browser's own (Ctrl+T opens nothing headless) does not reach the game.
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyT');
    await page.keyboard.up('Control');
    assert.equal(await helpShown(page), true);
    // The title screen's key.
    await page.keyboard.press('Space');
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    await waitFor(page, (width) => document.getElementById('view').getBoundingClientRect().width > width,
                  'the picture in the help\'s room', picture.width);
    assert.equal((await box(page, '#view')).width, 1024);
    await page.reload();
    await waitFor(page, () => document.body.dataset.state === 'running', 'the game running again');
    assert.equal(await helpShown(page), false);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('on a phone held upright the help is below the picture, and a touch control takes it away', async () => {
  const game = await openGame('', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
  const {page} = game;
  try {
    assert.equal(await helpShown(page), true);
    const picture = await box(page, '#view');
    const help = await box(page, '#help');
    assert.ok(help.y >= picture.y + picture.height - 0.01, `the help ${JSON.stringify(help)} is not below the picture`);
    await tap(page, 'Enter');
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    assert.equal(await page.evaluate(() => localStorage.getItem('paletki-help-seen')), 'yes');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('a gamepad\'s button takes the help away', async () => {
  // A stand-in for the Gamepad API (headless Chromium has no gamepads): one pad of the
  // standard mapping, its A button down.
  const game = await openGame('', {width: 1024, height: 768}, () => {
    const buttons = [];
    for (let i = 0; i < 17; ++i) buttons.push({pressed: i === 0, touched: i === 0, value: i === 0 ? 1 : 0});
    const pad = {id: 'test gamepad', index: 0, connected: true, mapping: 'standard', timestamp: 0, buttons,
                 axes: [0, 0, 0, 0]};
    navigator.getGamepads = () => [window.padPlugged ? pad : null];
  });
  const {page} = game;
  try {
    assert.equal(await helpShown(page), true);
    await page.evaluate(() => {
      window.padPlugged = true;
      window.dispatchEvent(new Event('gamepadconnected'));
    });
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
