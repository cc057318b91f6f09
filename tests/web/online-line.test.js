// The same whole match as online-match.test.js over a poor line: a proxy between the pages
// and the relay holds every chunk back 10 to 75 ms each way (20 to 150 ms a round trip, with
// jitter), and in the middle of the match drops every connection at once. Both pages say
// the connection was lost, come back to their seats, and the game goes on where it stood:
// to the victory screen, with the same pictures on both sides and in the runner's replay.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {waitFor, press} = require('./harness.js');
const {DelayProxy} = require('../online/delay-proxy.js');
const {startRelay, openPlayer, openRoom, phase, victoryMessageShown, playUntilVictory,
       sameGameEverywhere} = require('./online-play.js');

test('a whole match over a slow, jittery line that drops in the middle of it', async (t) => {
  const relay = await startRelay();
  const proxy = new DelayProxy(Number(new URL(relay.base).port), {fromMs: 20, toMs: 150});
  const port = await proxy.listen();
  let guest = null;
  const creator = await openPlayer(`http://127.0.0.1:${port}/`);
  t.after(async () => {
    for (const someone of [creator, guest]) if (someone) await someone.close();
    proxy.close();
    await relay.close();
  });
  const link = await openRoom(creator);
  guest = await openPlayer(link);
  await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
  const delay = await creator.page.$eval('#online-delay', (item) => item.textContent);
  assert.match(delay, /Opóźnienie klawiszy: \d+ ms/);

  await press(creator.page, 'Space', 'ArrowDown', 'Enter');
  const played = playUntilVictory(guest, 'Enter', [creator, guest]);
  // Mid-match (the star field is over, the first rally under way): the line drops.
  await new Promise((resolve) => setTimeout(resolve, 9000));
  proxy.drop();
  for (const someone of [creator, guest]) {
    await waitFor(someone.page, () => document.body.dataset.onlineConnection === 'lost', 'the connection lost');
  }
  for (const someone of [creator, guest]) {
    await waitFor(someone.page, () => document.body.dataset.onlineConnection === 'up', 'the connection back');
  }
  await played;
  await victoryMessageShown(creator);
  for (const someone of [creator, guest]) {
    assert.equal(await someone.page.evaluate(() => document.body.dataset.onlinePhase), 'Playing');
    assert.deepEqual(someone.problems, []);
  }
  await sameGameEverywhere([creator, guest]);
});
