// A watcher's page catching up (bench/README.md, "The relay as a service"): a stand-in relay
// (tests/web/stand-in-relay.js) sends the page the timeline a room keeps of a 10-minute game
// (the creator leaves the title screen and the guest serves and goes on every 0.7 s, the
// creator moves every 5 s, each key an Inputs of its own, then each side's latest
// completion) and of the largest room a relay keeps (4 MiB: a key every 32 ms a side for
// six hours); the time from the relay's welcome until the page's game has played the whole
// timeline (to within a frame's pause of its end: the game stops before a pause that would
// pass what both sides completed), the median of 5 pages each. Prints one JSON line; non-zero on a broken run.
'use strict';

const {openPage, waitFor} = require('../../tests/web/harness.js');
const {largestTimeline, startStandIn} = require('../../tests/web/stand-in-relay.js');
const protocol = require('../../online/server/protocol.js');

const {Side, client} = protocol;

function tenMinutes() {
  const end = 10 * 60_000;
  const key = (side, time, extended, value) =>
    client.inputs(side, time, [{time, ctrlBreak: false, keys: [{extended, value}]}]);
  const messages = [client.start(43_200_000, 50), key(Side.Right, 500, false, 32)];
  for (let time = 1000; time < end; time += 100) {
    if (time % 5000 === 0) messages.push(key(Side.Right, time, true, 80));
    else if (time % 700 === 0) messages.push(key(Side.Left, time, false, 13));
  }
  messages.push(client.inputs(Side.Right, end), client.inputs(Side.Left, end));
  return {messages, end, bytes: messages.reduce((sum, message) => sum + message.length, 0)};
}

async function caughtUp(timeline, end) {
  let welcomedAt = null;
  const standIn = await startStandIn(timeline, () => { welcomedAt = performance.now(); });
  const watcher = await openPage(standIn.url + '#room=abcdefghijkmnpqr');
  try {
    await waitFor(watcher.page, (last) => Module._paletki_online_game_time &&
                                          Module._paletki_online_game_time() >= last, 'the whole timeline played',
                  end - 100);
    if (welcomedAt === null) throw new Error('the page was never welcomed');
    if (watcher.problems.length) throw new Error(watcher.problems.join('\n'));
    return performance.now() - welcomedAt;
  } finally {
    await watcher.browser.close();
    standIn.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  const rooms = [
    {name: 'ten minutes', ...tenMinutes()},
    (() => {
      const largest = largestTimeline({every: 32, keys: [{extended: false, value: 'x'.charCodeAt(0)}]});
      return {name: 'the largest room', ...largest, end: largest.lastRight};
    })(),
  ];
  for (const room of rooms) {
    const times = [];
    for (let run = 0; run < 5; ++run) times.push(await caughtUp(room, room.end));
    console.log(JSON.stringify({figure: 'page catch-up', room: room.name, messages: room.messages.length,
                                bytes: room.bytes, gameMs: room.end, ms: {median: Math.round(median(times)),
                                min: Math.round(Math.min(...times)), max: Math.round(Math.max(...times))}}));
  }
})().catch((error) => {
  console.error(`page catch-up: ${error.stack || error}`);
  process.exit(1);
});
