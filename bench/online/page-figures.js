// Figures of online play between two pages in headless Chromium through the real relay
// (and, for a round trip, a proxy that holds every chunk back half of it each way): the
// input delay D the creator chose; from a key on the creator's page to its picture on each
// page (Down and Up in the main menu: the highlight moves), medians of six presses; and
// what each player sends during a rally of typical play (a paddle key every 250 ms on each
// side, Enter for the serve after a point). Prints one JSON line per round trip; a run that
// is no measurement (a highlight already there, a picture at once or seconds late, a rally
// not played, no bytes or more than the relay allows) is named and ends it with 1.
//   bench/online/run.sh (which sets NODE_PATH and the site)
'use strict';

const {press, waitFor} = require('../../tests/web/harness.js');
const {DelayProxy} = require('../../tests/online/delay-proxy.js');
const {highlightIn, highlightAt} = require('./menu-highlight.js');
const {startRelay, openPlayer, openRoom, phase, waitingForKey} = require('../../tests/web/online-play.js');

const roundTrips = (process.argv[2] || '0,50,150').split(',').map(Number);
const RallySeconds = 10;
// A client's frame of up to 125 bytes: 2 bytes of header and a 4-byte mask.
const FrameHeader = 6;

class Broken extends Error {}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function keyToScreens(creator, guest, delay, roundTrip) {
  // The first Down brings the highlight into slot 2 (rows 150 to 180); then Down to slot 3
  // (200 to 230) and Up back, each measured.
  await press(creator.page, 'ArrowDown');
  await sleep(800);
  const toCreator = [];
  const toGuest = [];
  for (let i = 0; i < 6; ++i) {
    const slotTop = i % 2 === 0 ? 200 : 150;
    for (const player of [creator, guest]) {
      if (await player.page.evaluate(highlightIn, slotTop)) throw new Broken(`key to screen: the highlight in rows ${slotTop}+ before its key`);
    }
    const seen = [highlightAt(creator, slotTop), highlightAt(guest, slotTop)];
    const pressedAt = Date.now();
    await creator.page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    const [onCreator, onGuest] = await Promise.race([Promise.all(seen), sleep(5000).then(() => null)]) ||
      (() => { throw new Broken('key to screen: no highlight moved within 5 s'); })();
    toCreator.push(onCreator - pressedAt);
    toGuest.push(onGuest - pressedAt);
    await sleep(400);
  }
  // A picture at once is one the check before the key missed; one later than a key's way
  // there and back, D and a second is a key the game did not take as the run expects.
  for (const [name, list] of [['creator', toCreator], ['guest', toGuest]]) {
    if (Math.min(...list) < 5 || Math.max(...list) > delay + 2 * roundTrip + 1000) {
      throw new Broken(`key to the ${name}'s screen: ${list.join(', ')} ms with D = ${delay} ms`);
    }
  }
  return {toCreator, toGuest};
}

// Typical play for RallySeconds: a paddle key on each side every 250 ms, Enter for the
// serve when the game waits for one; the share of looks that found the game in a rally.
async function rally(creator, guest) {
  const sent = (player) => player.page.evaluate(() => ({...online.sent, at: performance.now()}));
  const before = await Promise.all([sent(creator), sent(guest)]);
  const end = Date.now() + RallySeconds * 1000;
  let looks = 0;
  let playing = 0;
  for (let i = 0; Date.now() < end; ++i) {
    ++looks;
    if (await guest.page.evaluate(() => Module._paletki_online_waiting_for_key())) {
      await guest.page.keyboard.press('Enter');
    } else {
      ++playing;
      const [player, keys] = i % 2 === 0 ? [creator, ['ArrowUp', 'ArrowDown']] : [guest, ['KeyW', 'KeyS']];
      await player.page.keyboard.press(keys[(i >> 1) % 2]);
    }
    await sleep(125);
  }
  const after = await Promise.all([sent(creator), sent(guest)]);
  const per = (i, what) => (after[i][what] - before[i][what]) / ((after[i].at - before[i].at) / 1000);
  const side = (i) => {
    const messages = per(i, 'messages');
    const payload = per(i, 'bytes');
    return {messages: Math.round(messages), payloadBytes: Math.round(payload),
            frameBytes: Math.round(payload + FrameHeader * messages)};
  };
  const result = {creator: side(0), guest: side(1), rallyShare: Number((playing / looks).toFixed(2))};
  for (const name of ['creator', 'guest']) {
    const {messages, payloadBytes} = result[name];
    // The relay allows 120 messages and 32 KiB a second: more is a miscount.
    if (!(messages > 0 && messages <= 120 && payloadBytes > 0 && payloadBytes <= 32 << 10)) {
      throw new Broken(`rally: the ${name} sent ${messages} messages, ${payloadBytes} B a second`);
    }
  }
  if (result.rallyShare < 0.5) throw new Broken(`rally: in play at ${result.rallyShare * 100} % of the looks`);
  return result;
}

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
  try {
    await Promise.all([phase(creator, 'Playing'), phase(guest, 'Playing')]);
    const delay = Number((await creator.page.$eval('#online-delay', (e) => e.textContent)).match(/(\d+) ms/)[1]);
    await waitFor(creator.page, () => Module._paletki_online_waiting_for_key(), 'the title screen');
    await press(creator.page, 'Space');
    await sleep(1500);
    const {toCreator, toGuest} = await keyToScreens(creator, guest, delay, roundTrip);
    // "2 Graczy" (Down from slot 2's highlight is slot 3: Up first), the star field, the serve.
    await press(creator.page, 'ArrowUp', 'Enter');
    await sleep(3500);
    while (!(await waitingForKey(guest))) await sleep(100);
    await press(guest.page, 'Enter');
    const sent = await rally(creator, guest);
    return {figure: 'pages', roundTripMs: roundTrip, delayMs: delay, keyToCreatorScreenMs: median(toCreator),
            keyToGuestScreenMs: median(toGuest), keyToScreenMs: {creator: toCreator, guest: toGuest},
            rallySentPerSecond: sent};
  } finally {
    await creator.close();
    await guest.close();
    if (proxy) proxy.close();
  }
}

(async () => {
  const relay = await startRelay();
  try {
    for (const roundTrip of roundTrips) console.log(JSON.stringify(await figures(relay, roundTrip)));
  } finally {
    await relay.close();
  }
})().catch((error) => {
  console.error(`broken run: ${error instanceof Broken ? '' : 'page figures: '}${error.message}`);
  process.exit(1);
});
