// "Graj z kimkolwiek" on two pages through the real relay: the one waiting is shown how
// long and can give its place up; the first two waiting are paired, the one who came first
// opens the room on the right side, the other joins it on the left, and the game starts as
// from a link.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {waitFor, revealCornerControls} = require('./harness.js');
const {startRelay, openPlayer, phase} = require('./online-play.js');

async function anyoneControl(player) {
  await waitFor(player.page, () => document.body.dataset.state === 'running', 'the game running');
  await revealCornerControls(player.page);
  return player.page.$eval('#online-anyone', (control) => [control.parentNode.id, control.previousSibling.id]);
}

function controlText(player) {
  return player.page.$eval('#online-anyone', (control) => control.textContent);
}

test('two pages that play anyone are paired into one room', async (t) => {
  const relay = await startRelay();
  const open = [];
  t.after(async () => {
    for (const someone of open) await someone.close();
    await relay.close();
  });
  const first = await openPlayer(relay.base + '/');
  const second = await openPlayer(relay.base + '/');
  open.push(first, second);
  assert.deepEqual(await anyoneControl(first), ['recording', 'online-start']);
  await anyoneControl(second);
  assert.equal(await controlText(first), 'Graj z kimkolwiek');

  // Waiting, shown with its time, and given up.
  await first.page.click('#online-anyone');
  await waitFor(first.page, () => document.body.dataset.queue === 'waiting', 'the first waiting');
  await waitFor(first.page, () => /^Czekam na przeciwnika… 0:0[1-9] · Anuluj$/.test(
    document.getElementById('online-anyone').textContent), 'a second waited');
  await first.page.click('#online-anyone');
  await waitFor(first.page, () => document.body.dataset.queue === '', 'the place given up');
  assert.equal(await controlText(first), 'Graj z kimkolwiek');

  // The first comes again, then the second: a pair.
  await first.page.click('#online-anyone');
  await waitFor(first.page, () => document.body.dataset.queue === 'waiting', 'the first waiting again');
  await revealCornerControls(second.page);
  await second.page.click('#online-anyone');
  await Promise.all([phase(first, 'Playing', 'the first playing'), phase(second, 'Playing', 'the second playing')]);
  assert.equal(await first.page.evaluate(() => document.body.dataset.onlineRole), 'right');
  assert.equal(await second.page.evaluate(() => document.body.dataset.onlineRole), 'left');
  const links = await Promise.all([first, second].map((player) => player.page.evaluate(() => location.hash)));
  assert.match(links[0], /^#room=[a-z2-9]{16}$/);
  assert.equal(links[1], links[0]);
  assert.deepEqual([...first.problems, ...second.problems], []);
});
