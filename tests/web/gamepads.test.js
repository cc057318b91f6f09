// Gamepads in the page, through the Gamepad API's own shape: headless Chromium can plug no
// gamepad in, so a stand-in navigator.getGamepads() hands the page gamepad objects as a
// browser gives them (standard mapping, buttons with `pressed`, axes from -1 to 1), and the
// test changes them as a player would. The rules are the desktop's (their every case is in
// tests/ControllerAdaptersTest.cpp, over the web host's adapter too); here, that the page
// reads the gamepads and hands them on: the pad that shows itself by a press, the d-pad and
// its repeat, the stick's thresholds, the sides, pulling out, the focus, and what is not a
// gamepad of the standard mapping.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, runnerPictures, pictureDifference, waitForPicture} = require('./harness.js');

// The runner's pictures for the keys each test's gamepads give, in the same order (a
// highlight reached from below is drawn a little otherwise than from above).
const Menus = runnerPictures(`
snap 0 title.png
press 100 Enter
snap 150 menu.png
press 200 Down Down Down
snap 250 koniec.png
press 300 Up
snap 350 vs.png
press 400 Down
snap 450 koniec-again.png
press 500 Up Up
snap 550 two.png
`);
const Sides = runnerPictures(`
press 100 Enter
snap 150 menu.png
press 200 s Down Down Down
snap 250 koniec.png
press 300 Up
snap 350 vs.png
press 400 Up
snap 450 two.png
press 500 s Down
snap 550 vs-again.png
press 600 Down
snap 650 koniec-again.png
`);

// In the page before its scripts: gamepads the test controls. Index i of
// window.testGamepads is the gamepad at the API's index i (null: none).
function standInGamepads() {
  window.testGamepads = [null, null, null, null];
  navigator.getGamepads = () => window.testGamepads.map((pad) => (pad ? {...pad, buttons: pad.buttons.map((b) => ({...b})),
                                                                          axes: [...pad.axes]} : null));
  window.testPlugIn = (index, mapping, pressedButtons) => {
    const buttons = [];
    for (let i = 0; i < 17; ++i) buttons.push({pressed: false, touched: false, value: 0});
    for (const i of pressedButtons) buttons[i] = {pressed: true, touched: true, value: 1};
    window.testGamepads[index] = {id: 'test gamepad ' + index, index, connected: true, mapping, timestamp: performance.now(),
                                  buttons, axes: [0, 0, 0, 0]};
    window.dispatchEvent(new Event('gamepadconnected'));
  };
  window.testPullOut = (index) => {
    window.testGamepads[index] = null;
    window.dispatchEvent(new Event('gamepaddisconnected'));
  };
  window.testButton = (index, button, pressed) => {
    window.testGamepads[index].buttons[button] = {pressed, touched: pressed, value: pressed ? 1 : 0};
  };
  window.testAxis = (index, axis, value) => {
    window.testGamepads[index].axes[axis] = value;
  };
}

// The standard mapping's buttons.
const A = 0;
const Up = 12;
const Down = 13;

const frames = (page, count = 3) => page.evaluate((n) => new Promise((resolve) => {
  const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
  next(n);
}), count);

async function tapButton(page, index, button) {
  await page.evaluate((i, b) => window.testButton(i, b, true), index, button);
  await frames(page);
  await page.evaluate((i, b) => window.testButton(i, b, false), index, button);
  await frames(page);
}

// Nothing changes on the canvas for a while.
async function stays(page, png, what) {
  await new Promise((resolve) => setTimeout(resolve, 700));
  const difference = await pictureDifference(page, png);
  assert.equal(difference.count, 0, `${what}: ${JSON.stringify(difference.first)}`);
}

test('a gamepad plays the menus: its first press, the d-pad held and let go, the stick', async () => {
  const game = await openGame('', undefined, standInGamepads);
  const {page} = game;
  try {
    await waitForPicture(page, Menus.title, 'the title screen');
    // A gamepad of another mapping is no gamepad of the game.
    await page.evaluate(() => window.testPlugIn(1, '', [0, 9]));
    await stays(page, Menus.title, 'a gamepad without the standard mapping left the title screen');
    // The press that shows the gamepad to the page is its Start: it leaves the title screen.
    await page.evaluate(() => window.testPlugIn(0, 'standard', [9]));
    await waitForPicture(page, Menus.menu, 'the menu after Start');
    await page.evaluate(() => window.testButton(0, 9, false));
    // The d-pad held walks down to "KONIEC" by repeats; let go, one Up is one step.
    await page.evaluate(() => window.testButton(0, 13, true));
    await waitForPicture(page, Menus.koniec, 'the highlight on "KONIEC" while Down is held');
    await page.evaluate(() => window.testButton(0, 13, false));
    await tapButton(page, 0, Up);
    await waitForPicture(page, Menus.vs, 'the highlight on "Vs Komputer" after one Up');
    await stays(page, Menus.vs, 'the highlight moved after the d-pad was let go');
    // The stick: past 16000/32767 of the way it is Down, let go below 8000/32767; the
    // other axes steer nothing.
    await page.evaluate(() => window.testAxis(0, 1, 0.4882));
    await page.evaluate(() => window.testAxis(0, 0, 1));
    await page.evaluate(() => window.testAxis(0, 3, 1));
    await stays(page, Menus.vs, 'the stick short of its threshold, or another axis, moved the highlight');
    await page.evaluate(() => window.testAxis(0, 1, 0.4883));
    await waitForPicture(page, Menus['koniec-again'], 'the highlight on "KONIEC" after the stick went down');
    await page.evaluate(() => window.testAxis(0, 1, 0.245));
    await frames(page);
    await page.evaluate(() => window.testAxis(0, 1, -1));
    // Up at once, without resting in the middle; held, it repeats up to the top.
    await waitForPicture(page, Menus.two, 'the highlight on "2 Graczy" with the stick held up');
    await page.evaluate(() => window.testAxis(0, 1, 0));
    await frames(page);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

test('two gamepads: the first plays the right side, pulled out mid-hold it lets go, and the focus lost lets go', async () => {
  const game = await openGame('', undefined, standInGamepads);
  const {page} = game;
  try {
    await waitForPicture(page, Menus.title, 'the title screen');
    await page.evaluate(() => window.testPlugIn(0, 'standard', []));
    await page.evaluate(() => window.testPlugIn(1, 'standard', [0]));
    // The second's A is Enter for any side: the title screen goes.
    await waitForPicture(page, Sides.menu, 'the menu after the second gamepad\'s A');
    await page.evaluate(() => window.testButton(1, 0, false));
    // The second plays the left side: its Down is "s", which the menu does not take.
    await tapButton(page, 1, Down);
    await stays(page, Sides.menu, 'the left side\'s Down moved the menu');
    for (let step = 0; step < 3; ++step) await tapButton(page, 0, Down);
    await waitForPicture(page, Sides.koniec, 'the highlight on "KONIEC" from the first gamepad');
    // The first's Up held, and the gamepad pulled out before its first repeat: no repeat.
    await page.evaluate(() => window.testButton(0, 12, true));
    await waitForPicture(page, Sides.vs, 'the highlight on "Vs Komputer" from the first gamepad');
    await page.evaluate(() => window.testPullOut(0));
    await stays(page, Sides.vs, 'the repeat went on after the gamepad was pulled out');
    // The next gamepad takes the free right side, with the press that shows it; the left
    // keeps its own.
    await page.evaluate(() => window.testPlugIn(2, 'standard', [12]));
    await waitForPicture(page, Sides.two, 'the highlight on "2 Graczy" from the new gamepad');
    await page.evaluate(() => window.testButton(2, 12, false));
    await tapButton(page, 1, Down);
    await stays(page, Sides.two, 'the left side\'s Down moved the menu after the change');
    // Down held, then the page loses the focus before the first repeat: no repeat. Without
    // the focus the page reads nothing: Up pressed meanwhile does nothing, and, still held
    // when the focus is back, counts from its next press.
    await page.evaluate(() => window.testButton(2, 13, true));
    await waitForPicture(page, Sides['vs-again'], 'one step down from the new gamepad');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await stays(page, Sides['vs-again'], 'the repeat went on without the focus');
    await page.evaluate(() => window.testButton(2, 13, false));
    await page.evaluate(() => window.testButton(2, 12, true));
    await stays(page, Sides['vs-again'], 'a press without the focus moved the highlight');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await stays(page, Sides['vs-again'], 'the d-pad held through the focus loss moved the highlight');
    await page.evaluate(() => window.testButton(2, 12, false));
    await frames(page);
    await tapButton(page, 2, Down);
    await waitForPicture(page, Sides['koniec-again'], 'the highlight on "KONIEC" after a new press');
    // A chooses "KONIEC": the game ends.
    await tapButton(page, 2, A);
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
