// A room's link that is damaged (a letter short, capitals, a full stop after the code, a
// letter the codes never use) is said to be so, with the code it holds beside what a code
// is, and the page offers the game alone and a new room; each of them does what it says.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {openPage, waitFor} = require('./harness.js');
const {startRelay} = require('./online-play.js');

const Damaged = ['abcdefghijkmnpq', 'ABCDEFGHIJKMNPQR', 'abcdefghijkmnpqr.', 'abcdefghijkmnpq0', 'abcdefghijklmnpq', ''];

test('a damaged room link is said to be damaged, and the game alone or a new room is offered', async (t) => {
  const relay = await startRelay();
  t.after(() => relay.close());
  for (const link of Damaged) {
    await t.test(`#room=${link}`, async () => {
      const {browser, page, problems} = await openPage(`${relay.base}/#room=${link}`);
      try {
        await waitFor(page, () => !document.getElementById('notice').hidden && document.getElementById('link-alone'),
                      'the notice of a damaged link');
        const notice = await page.$eval('#notice', (notice) => notice.textContent);
        assert.match(notice, /Ten link do pokoju jest uszkodzony\./);
        assert.ok(notice.includes(`a ten link ma „${link}”`), notice);
        assert.ok(await page.$('#link-room'), 'a new room offered');
        assert.equal(await page.evaluate(() => document.body.dataset.onlinePhase), undefined, 'no room joined');
        assert.deepEqual(problems, []);
      } finally {
        await browser.close();
      }
    });
  }

  await t.test('the game alone', async () => {
    const {browser, page, problems} = await openPage(`${relay.base}/#room=abcdefghijkmnpq`);
    try {
      await waitFor(page, () => document.getElementById('link-alone'), 'the notice of a damaged link');
      await Promise.all([page.waitForNavigation(), page.click('#link-alone')]);
      await waitFor(page, () => document.body.dataset.state === 'running' && document.getElementById('notice').hidden &&
                                location.hash === '', 'the game alone, the link gone');
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });

  await t.test('a new room', async () => {
    const {browser, page, problems} = await openPage(`${relay.base}/#room=ABCDEFGHIJKMNPQR`);
    try {
      await waitFor(page, () => document.getElementById('link-room'), 'the notice of a damaged link');
      await Promise.all([page.waitForNavigation(), page.click('#link-room')]);
      await waitFor(page, () => document.body.dataset.onlinePhase === 'WaitingForGuest', 'the new room open');
      assert.match(await page.evaluate(() => location.hash), /^#room=[a-z2-9]{16}$/);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
});
