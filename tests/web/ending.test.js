// The ways the game ends in a page: "KONIEC" with exit code 0 and Ctrl-Break with "^C" and
// 255. The page then says plainly that the game has ended, keeps its keys off the finished
// game, and starts it afresh on request.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openGame, launchBrowser, startServer, runnerPictures, waitFor, waitForPicture, press} = require('./harness.js');

const Title = runnerPictures('snap 0 title.png\n').title;

async function noticeText(page) {
  return page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.innerText));
}

test('"KONIEC" ends the game with exit code 0, and the page offers a new start', async () => {
  const game = await openGame();
  try {
    await waitForPicture(game.page, Title, 'the title screen');
    await press(game.page, 'Space', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    await waitFor(game.page, () => document.body.dataset.state === 'ended', 'end of the game');
    assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.match(await noticeText(game.page), /Gra zakończona \(kod wyjścia 0\)/);
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'restart');

    // Keys after the end reach nothing but the offer; Enter on it starts the game again.
    await press(game.page, 'ArrowDown', 'w');
    assert.equal(await game.page.evaluate(() => Module._paletki_keys_waiting()), 0);
    await Promise.all([game.page.waitForNavigation(), press(game.page, 'Enter')]);
    await waitFor(game.page, () => document.body.dataset.state === 'running', 'a new start');
    await waitForPicture(game.page, Title, 'the title screen of the new start');
    assert.equal(await noticeText(game.page), '');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// Ctrl-Break is taken by the next key read: here, in the title screen's wait for a key.
test('Ctrl-Break ends the game with "^C" and exit code 255', async () => {
  const game = await openGame();
  try {
    await waitForPicture(game.page, Title, 'the title screen');
    await game.page.keyboard.down('Control');
    await game.page.keyboard.press('Pause');
    await game.page.keyboard.up('Control');
    await waitFor(game.page, () => document.body.dataset.state === 'ended', 'end of the game');
    assert.equal(await game.page.evaluate(() => document.body.dataset.exitCode), '255');
    const notice = await noticeText(game.page);
    assert.match(notice, /Ctrl\+Break \(kod wyjścia 255\)/);
    assert.match(notice, /\^C/);
    // The last picture stays, dimmed under the notice, never half-drawn without a word.
    await waitForPicture(game.page, Title, 'the last picture under the notice');
    await Promise.all([game.page.waitForNavigation(), game.page.click('#restart')]);
    await waitForPicture(game.page, Title, 'the title screen of the new start');
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});

// A site whose game cannot be loaded says so instead of a black page.
test('a page whose game does not load says so and offers to try again', async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith('.wasm') ? request.abort() : request.continue()));
    await page.goto(server.url);
    await waitFor(page, () => document.body.dataset.state === 'failed', 'word of the failure');
    assert.match(await noticeText(page), /Gra zatrzymała się z powodu błędu/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
  } finally {
    await browser.close();
    server.close();
  }
});
