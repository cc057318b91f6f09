// The ends of a room as the one who stays sees them: the other player leaves by the
// page's button (both pages say who left, and the one who stays can play alone), or by
// closing the tab (told as leaving at once, never as a lost connection), or its machine
// goes without a word and stays away past the 15 s a seat is kept (the one who stays is told
// the connection is lost, then that the other did not come back, and can open a new room);
// a page loaded again keeps its seat; and a page that never reaches the relay is told its
// own connection stayed lost.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const {waitFor, startServer} = require('./harness.js');
const {startRelay, openPlayer, openRoom, phase} = require('./online-play.js');

const SeatKeptMs = 15_000;

// Every text the room's band shows from now on, kept in the page.
function keepNotices(player) {
  return player.page.evaluate(() => {
    const item = document.getElementById('online-text');
    window.noticesSeen = [item.textContent];
    new MutationObserver(() => window.noticesSeen.push(item.textContent))
      .observe(item, {childList: true, characterData: true, subtree: true});
  });
}

// A player's machine gone without a word (its browser killed): its connection just drops.
async function vanish(player) {
  const child = player.browser.process();
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGKILL');
  await exited;
  await player.close().catch(() => {});
}

async function noticeText(player) {
  return player.page.$eval('#online-text', (item) => item.textContent);
}

async function startedRoom(relay) {
  const creator = await openPlayer(relay.base + '/');
  const link = await openRoom(creator);
  const guest = await openPlayer(link);
  await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
  return {creator, guest};
}

test('the other player leaves, or stays away: the one who stays is told, and plays on alone', async (t) => {
  const relay = await startRelay();
  const open = [];
  t.after(async () => {
    for (const someone of open) await someone.close();
    await relay.close();
  });

  await t.test('left by the button', async () => {
    const {creator, guest} = await startedRoom(relay);
    open.push(creator, guest);
    await guest.page.click('#online-leave');
    await Promise.all([phase(creator, 'Ended'), phase(guest, 'Ended')]);
    assert.equal(await noticeText(creator), 'Drugi gracz wyszedł z gry.');
    assert.equal(await noticeText(guest), 'Wyszedłeś z gry.');
    // The one who stays plays alone: the game without a room.
    await Promise.all([creator.page.waitForNavigation(), creator.page.click('#online-alone')]);
    await waitFor(creator.page, () => document.body.dataset.state === 'running' && location.hash === '' &&
                                      !document.body.classList.contains('online'), 'a game alone');
  });

  await t.test('the tab closed', async (closing) => {
    const {creator, guest} = await startedRoom(relay);
    open.push(creator, guest);
    await keepNotices(creator);
    const closedAt = Date.now();
    await guest.page.close();
    await phase(creator, 'Ended', 'the room ended');
    const after = Date.now() - closedAt;
    assert.equal(await noticeText(creator), 'Drugi gracz wyszedł z gry.');
    const seen = await creator.page.evaluate(() => window.noticesSeen);
    assert.ok(!seen.some((text) => /połączenie/.test(text)), `told of a lost connection: ${JSON.stringify(seen)}`);
    assert.ok(after < SeatKeptMs, `told after ${after} ms, as late as a lost seat`);
    closing.diagnostic(`the one who stays told ${after} ms after the other's tab closed`);
  });

  await t.test('loaded again', async () => {
    const {creator, guest} = await startedRoom(relay);
    open.push(creator, guest);
    await guest.page.reload();
    await waitFor(guest.page, () => document.body.dataset.onlinePhase === 'Playing' &&
                                    document.body.dataset.onlineRole === 'left' &&
                                    document.body.dataset.onlinePeerLost === 'no', 'the guest back at its seat');
    await waitFor(creator.page, () => document.body.dataset.onlinePeerLost === 'no', 'the guest back');
    assert.equal(await creator.page.evaluate(() => document.body.dataset.onlinePhase), 'Playing');
  });

  await t.test('away too long', async () => {
    const {creator, guest} = await startedRoom(relay);
    open.push(guest);
    await vanish(creator);
    await waitFor(guest.page, () => document.body.dataset.onlinePeerLost === 'yes', 'the other player lost');
    assert.match(await noticeText(guest), /Drugi gracz stracił połączenie/);
    await phase(guest, 'Ended', 'the room ended after 15 s');
    assert.equal(await noticeText(guest), 'Drugi gracz nie wrócił w ciągu 15 sekund.');
    // A new room from there.
    await Promise.all([guest.page.waitForNavigation(), guest.page.click('#online-new')]);
    await phase(guest, 'WaitingForGuest', 'a new room open');
  });

  // A site without a relay beside it: the page never reaches one, so it is never told its
  // side, and after 15 s it is told that its own connection stayed lost.
  await t.test('no relay to reach', async () => {
    const site = await startServer();
    t.after(() => site.close());
    const guest = await openPlayer(site.url + '#room=' + 'abcdefghijkmnpqr');
    open.push(guest);
    await phase(guest, 'Ended', 'the room given up on after 15 s');
    assert.equal(await noticeText(guest), 'Połączenie z serwerem gry było zerwane zbyt długo.');
  });
});
