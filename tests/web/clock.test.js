// The page's `clock` parameter is outside input: whatever it holds, however long, the game
// either takes it (a valid time of day) or warns as for any invalid value, and plays.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {launchBrowser, startServer, runnerPictures, waitFor, waitForPicture, press} = require('./harness.js');

const Warning = 'paletki: clock is not HH:MM:SS or HH:MM:SS.cc; the real time of day is used';
const pictures = runnerPictures('snap 0 title.png\npress 100 Space\nsnap 150 menu.png\n');

const Cases = [
  {name: 'a valid time of day is taken', query: '?clock=12:00:00.30', warned: false},
  {name: 'a mebibyte of text', query: '?clock=' + 'x'.repeat(1 << 20), warned: true},
  {name: 'a mebibyte after a valid time', query: '?clock=12:00:00' + '0'.repeat(1 << 20), warned: true},
  {name: 'a NUL after the time', query: '?clock=12:00:00%00junk', warned: true},
  {name: 'text after the time', query: '?clock=12:00:00junk', warned: true},
  {name: 'an empty value', query: '?clock=', warned: true},
  {name: 'characters beyond ASCII', query: '?clock=12%EF%BC%9A00:00', warned: true},
  {name: 'a lone surrogate', query: '?clock=%ED%A0%80', warned: true},
];

test('the clock parameter: taken or warned about, and the game plays', async (t) => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const {name, query, warned} of Cases) {
      await t.test(name, async () => {
        const page = await browser.newPage();
        const problems = [];
        const warnings = [];
        page.on('pageerror', (error) => problems.push(String(error)));
        page.on('console', (message) => {
          // The game's own (the browser warns of its own matters too).
          if (message.type() === 'warn' && message.text().startsWith('paletki:')) warnings.push(message.text());
        });
        try {
          await page.goto(server.url + query);
          await waitFor(page, () => document.body.dataset.state === 'running', 'the game running');
          await waitForPicture(page, pictures.title, 'the title screen');
          await press(page, 'Space');
          await waitForPicture(page, pictures.menu, 'the main menu');
          assert.deepEqual(warnings, warned ? [Warning] : [], JSON.stringify(warnings));
          assert.deepEqual(problems, []);
          assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
        } finally {
          await page.close();
        }
      });
    }
  } finally {
    await browser.close();
    server.close();
  }
});
