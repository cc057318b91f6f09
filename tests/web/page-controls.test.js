// The page's own controls and the keys' help on the screens people hold: "Graj przez sieć"
// (it opens a room) is there on every visit, not only in a first visit's help: on a
// desktop in the corner beside the recording's controls, at the foot of the keys' help and
// in the notice at the game's end; on a touch screen always shown beside the picture, a
// finger's size, without scrolling (in the notice at the end a finger's size too). A touch screen's help tells the touch controls, not the
// keys; upright it stands whole between the picture and the controls; sideways it is folded
// behind "Jak grać", so the picture keeps the screen's height. The pages are served by the
// real relay (serve-online.sh --site), which the rooms they open need.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openPage, waitFor, press, tap, tapElement, revealCornerControls} = require('./harness.js');
const {startRelay, phase} = require('./online-play.js');

const Desktop = {width: 1024, height: 768};
const Phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PhoneSideways = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};
const Codes = ['KeyW', 'KeyS', 'Escape', 'Enter', 'ArrowUp', 'ArrowDown'];

// An element's box, and whether a person sees it: inside the page's viewport (nothing
// scrolls) and at its centre nothing else over it.
function look(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const atCentre = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return {
      x: box.x, y: box.y, width: box.width, height: box.height,
      shown: box.width > 0 && box.height > 0 && atCentre !== null && (atCentre === element || element.contains(atCentre)),
      inside: box.x >= -0.01 && box.y >= -0.01 && box.x + box.width <= innerWidth + 0.01 &&
              box.y + box.height <= innerHeight + 0.01,
    };
  });
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

function running(page) {
  return waitFor(page, () => document.body.dataset.state === 'running' &&
                             performance.getEntriesByName('paletki-first-picture').length > 0, 'the game running');
}

// A control a person can use: seen whole; on a touch screen, where it is always shown, at
// least 48 CSS pixels across and high, over neither the picture nor a touch control (the
// corner's controls of a desktop, shown for a few seconds, may stand over the picture
// where no black is beside it).
async function usable(page, selector, touchScreen) {
  const control = await look(page, selector);
  assert.ok(control.shown && control.inside, `${selector} is not seen: ${JSON.stringify(control)}`);
  if (touchScreen) {
    assert.ok(control.width >= 48 && control.height >= 48, `${selector} is ${control.width} x ${control.height}`);
    for (const code of Codes) {
      const other = await look(page, `.control[data-code="${code}"]`);
      assert.ok(!overlap(control, other), `${selector} ${JSON.stringify(control)} is over ${code}`);
    }
    const picture = await look(page, '#view');
    assert.ok(!overlap(control, picture), `${selector} ${JSON.stringify(control)} is over the picture`);
  }
  return control;
}

// The picture's place and size.
async function pictureBox(page) {
  const box = await look(page, '#view');
  return {x: box.x, y: box.y, width: box.width, height: box.height};
}

// The control, used as a person uses it (a click, a tap), opens a room.
async function opensRoom(page, selector, touchScreen) {
  await Promise.all([page.waitForNavigation(),
                     touchScreen ? tapElement(page, selector) : page.click(selector)]);
  await waitFor(page, () => document.body.dataset.onlinePhase === 'WaitingForGuest', `the room opened by ${selector}`);
  assert.match(page.url(), /#room=[a-z2-9]{16}$/);
}

// What the help says as shown (the touch screen's or the keys').
const helpText = (page) => page.$eval('#help', (help) => help.innerText.replace(/\s+/g, ' '));
const helpShown = (page) => page.$eval('#help', (help) => !help.hidden);

test('"Graj przez sieć" on every visit, and a help that fits its screen', async (t) => {
  const relay = await startRelay();
  const open = [];
  t.after(async () => {
    for (const someone of open) await someone.browser.close();
    await relay.close();
  });

  await t.test('a desktop: in the help of a first visit, in the corner on every visit, in the ended notice',
               async () => {
    const player = await openPage(relay.base + '/', Desktop);
    open.push(player);
    const {page} = player;
    await running(page);
    assert.equal(await helpShown(page), true);
    await usable(page, '#help-online-start', false);
    const text = await helpText(page);
    assert.ok(text.includes('Ctrl+S') && text.includes('w i s'), `the keys' help: ${text}`);
    assert.equal((await look(page, '#page-row')).width, 0, 'a row of touch controls on a desktop');
    // The corner's controls, beside the recording's.
    await revealCornerControls(page);
    await usable(page, '#online-start', false);
    assert.equal(await page.$eval('#online-start', (control) => control.parentNode.id), 'recording');
    // The first key takes the help away; the control stays, after a reload too, and opens a room.
    await press(page, 'Space');
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    await page.reload();
    await running(page);
    assert.equal(await helpShown(page), false);
    await revealCornerControls(page);
    await usable(page, '#online-start', false);
    await opensRoom(page, '#online-start', false);
    // The notice at the game's end (here Ctrl-Break's, of a game alone) has it too.
    await page.goto(relay.base + '/');
    await running(page);
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    await waitFor(page, () => document.body.dataset.state === 'ended', 'the game ended');
    assert.equal(await page.$eval('#ended-online-start', (control) => control.parentNode.id), 'notice');
    await opensRoom(page, '#ended-online-start', false);
    assert.deepEqual(player.problems, []);
  });

  await t.test('a phone held upright: the touch controls\' help whole, the control always seen', async () => {
    const player = await openPage(relay.base + '/', Phone);
    open.push(player);
    const {page} = player;
    await running(page);
    await waitFor(page, () => document.body.classList.contains('touch'), 'the touch controls');
    assert.equal(await helpShown(page), true);
    const text = await helpText(page);
    for (const words of ['Jak grać', 'dowolny przycisk', 'Enter', 'Esc', 'KONIEC', '▲ i ▼']) {
      assert.ok(text.includes(words), `the help says nothing of "${words}": ${text}`);
    }
    for (const words of ['F11', 'Ctrl', 'w i s', '↑', 'klawisz']) {
      assert.ok(!text.includes(words), `a touch screen's help tells of the keys ("${words}"): ${text}`);
    }
    // Whole: below the picture, inside the screen, nothing of it scrolled away or under
    // the controls.
    const help = await look(page, '#help');
    const picture = await look(page, '#view');
    assert.ok(help.inside && help.y >= picture.y + picture.height - 0.01, `the help ${JSON.stringify(help)}`);
    assert.ok(await page.$eval('#help', (element) => element.scrollHeight <= element.clientHeight + 1),
              'the help scrolls');
    const start = await usable(page, '#online-start', true);
    for (const code of Codes) {
      const control = await look(page, `.control[data-code="${code}"]`);
      assert.ok(!overlap(help, control) && !overlap(start, control), `the help or the control over ${code}`);
    }
    assert.ok(!overlap(help, start), 'the help over the control');
    // The first touch of a game's control takes the help away; the control stays, after a
    // reload too, and a tap on it opens a room.
    await tap(page, 'Enter');
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    await usable(page, '#online-start', true);
    // "KONIEC" by the touch controls: the notice at the end has it too, a finger's size.
    await tap(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    await waitFor(page, () => document.body.dataset.state === 'ended', 'the game ended');
    const ended = await look(page, '#ended-online-start');
    assert.ok(ended.shown && ended.inside && ended.width >= 48 && ended.height >= 48,
              `the notice's control ${JSON.stringify(ended)}`);
    await page.reload();
    await running(page);
    await usable(page, '#online-start', true);
    await opensRoom(page, '#online-start', true);
    assert.deepEqual(player.problems, []);
  });

  // Upright, the help stands whole between the picture and the controls where it fits, and
  // is folded where it does not; never cut.
  const upright = [
    {name: 'a phone', viewport: Phone, whole: true},
    {name: 'a small phone', viewport: {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
     whole: false},
    {name: 'a tablet', viewport: {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
     whole: true},
  ];
  for (const screen of upright) {
    await t.test(`${screen.name} held upright: the help ${screen.whole ? 'whole' : 'folded'}`, async () => {
      const player = await openPage(relay.base + '/', screen.viewport);
      open.push(player);
      const {page} = player;
      await running(page);
      await waitFor(page, () => document.body.classList.contains('touch'), 'the touch controls');
      const picture = await pictureBox(page);
      assert.ok(Math.abs(picture.width - screen.viewport.width) < 0.01, `the picture is ${picture.width} wide`);
      await usable(page, '#online-start', true);
      if (screen.whole) {
        assert.equal((await look(page, '#help-unfold')).shown, false, 'a fold for a help that fits');
      } else {
        assert.equal((await look(page, '#help')).shown, false, 'a help that does not fit shown');
        await usable(page, '#help-unfold', true);
        await tapElement(page, '#help-unfold');
        await waitFor(page, () => getComputedStyle(document.getElementById('help')).display !== 'none',
                      'the help unfolded');
      }
      const help = await look(page, '#help');
      assert.ok(help.shown && help.inside, `the help ${JSON.stringify(help)}`);
      assert.ok(await page.$eval('#help', (element) => element.scrollHeight <= element.clientHeight + 1),
                'the help scrolls');
      if (screen.whole) {
        for (const code of Codes) {
          assert.ok(!overlap(help, await look(page, `.control[data-code="${code}"]`)), `the help over ${code}`);
        }
      }
      assert.deepEqual(player.problems, []);
    });
  }

  await t.test('a phone held sideways: the picture keeps the height, the help folded', async () => {
    const player = await openPage(relay.base + '/', PhoneSideways);
    open.push(player);
    const {page} = player;
    await running(page);
    await waitFor(page, () => document.body.classList.contains('touch'), 'the touch controls');
    const picture = await pictureBox(page);
    assert.ok(picture.height >= 0.99 * PhoneSideways.height, `the picture is ${picture.height} high`);
    assert.equal(await helpShown(page), true);
    assert.equal((await look(page, '#help')).shown, false, 'the help unfolded at the start');
    await usable(page, '#online-start', true);
    await usable(page, '#help-unfold', true);
    // Unfolded when asked for, over the picture's area, and folded again; the picture stays.
    await tapElement(page, '#help-unfold');
    await waitFor(page, () => getComputedStyle(document.getElementById('help')).display !== 'none', 'the help unfolded');
    assert.equal((await look(page, '#help')).shown, true);
    assert.ok(!(await helpText(page)).includes('F11'));
    assert.deepEqual(await pictureBox(page), picture);
    await tapElement(page, '#help-fold');
    await waitFor(page, () => getComputedStyle(document.getElementById('help')).display === 'none', 'the help folded');
    // The first touch of a game's control: the help and its control gone for good.
    await tap(page, 'Enter');
    await waitFor(page, () => document.getElementById('help').hidden, 'the help gone');
    assert.equal((await look(page, '#help-unfold')).shown, false);
    assert.deepEqual(await pictureBox(page), picture);
    await usable(page, '#online-start', true);
    assert.deepEqual(player.problems, []);
  });
});
