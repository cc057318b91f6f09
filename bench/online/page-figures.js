// Figures of online play between two pages in headless Chromium through the real relay
// (and, for a round trip, a proxy that holds every chunk back half of it each way): the
// input delay D the creator chose; from a key on the creator's page to its picture on each
// page (Down in the main menu: the highlight moves), medians of a few presses; and the
// bytes a second each player sends during a rally. Prints one JSON line per round trip.
//   bench/online/run.sh (which sets NODE_PATH and the site)
'use strict';

const {press, waitFor} = require('../../tests/web/harness.js');
const {DelayProxy} = require('../../tests/online/delay-proxy.js');
const {startRelay, openPlayer, openRoom, phase, waitingForKey} = require('../../tests/web/online-play.js');

const roundTrips = (process.argv[2] || '0,50,150').split(',').map(Number);

// When the highlight (white, 15) first stands in slot s of the main menu on this page:
// Date.now() then, polled at every animation frame.
function highlightAt(player, slotTop) {
  return player.page.evaluate((top) => new Promise((resolve) => {
    const context = document.getElementById('screen').getContext('2d');
    const look = () => {
      const [r, g, b] = context.getImageData(300, top + 15, 1, 1).data;
      if (r === 255 && g === 255 && b === 255) resolve(Date.now());
      else requestAnimationFrame(look);
    };
    look();
  }), slotTop);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function figures(relay, roundTrip) {
  let proxy = null;
  let base = relay.base;
  if (roundTrip > 0) {
    proxy = new DelayProxy(Number(new URL(relay.base).port), {fromMs: roundTrip, toMs: roundTrip});
    base = `http://127.0.0.1:${await proxy.listen()}`;
  }
  const creator = await openPlayer(base + '/');
  const link = await openRoom(creator);
  const guest = await openPlayer(link);
  await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
  const delay = Number((await creator.page.$eval('#online-delay', (e) => e.textContent)).match(/(\d+) ms/)[1]);
  await waitFor(creator.page, () => Module._paletki_online_waiting_for_key(), 'the title screen');
  await press(creator.page, 'Space');
  await new Promise((resolve) => setTimeout(resolve, 1500));
  // Down and Up in the main menu: slot 2 (rows 150 to 180) and slot 1 (rows 100 to 130).
  const toCreator = [];
  const toGuest = [];
  for (let i = 0; i < 6; ++i) {
    const slotTop = i % 2 === 0 ? 150 : 100;
    const seen = [highlightAt(creator, slotTop), highlightAt(guest, slotTop)];
    const pressedAt = Date.now();
    await creator.page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    const [onCreator, onGuest] = await Promise.all(seen);
    toCreator.push(onCreator - pressedAt);
    toGuest.push(onGuest - pressedAt);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  // A rally: "2 Graczy", the star field, the guest's serve; bytes over 10 s of it.
  await press(creator.page, 'ArrowDown', 'Enter');
  await new Promise((resolve) => setTimeout(resolve, 3500));
  while (!(await waitingForKey(guest))) await new Promise((resolve) => setTimeout(resolve, 100));
  await press(guest.page, 'Enter');
  const sent = (player) => player.page.evaluate(() => ({...online.sent, at: performance.now()}));
  const before = await Promise.all([sent(creator), sent(guest)]);
  await new Promise((resolve) => setTimeout(resolve, 10_000));
  const after = await Promise.all([sent(creator), sent(guest)]);
  const rate = (i) => Math.round((after[i].bytes - before[i].bytes) / ((after[i].at - before[i].at) / 1000));
  const messages = (i) => Math.round((after[i].messages - before[i].messages) / ((after[i].at - before[i].at) / 1000));
  await creator.close();
  await guest.close();
  if (proxy) proxy.close();
  return {roundTripMs: roundTrip, delayMs: delay, keyToCreatorScreenMs: median(toCreator),
          keyToGuestScreenMs: median(toGuest), rallyBytesPerSecond: {creator: rate(0), guest: rate(1)},
          rallyMessagesPerSecond: {creator: messages(0), guest: messages(1)}};
}

(async () => {
  const relay = await startRelay();
  try {
    for (const roundTrip of roundTrips) console.log(JSON.stringify(await figures(relay, roundTrip)));
  } finally {
    await relay.close();
  }
})().catch((error) => {
  console.error(`broken run: ${error.message}`);
  process.exit(1);
});
