// A watcher comes to the largest rooms a relay keeps: a stand-in relay (a small `ws` server
// beside the site) welcomes it, sends the start and a timeline as large as a room may keep
// (4 MiB, six hours), every key within what a person can type (both sides at once), then
// says it is caught up. The page replays it as it arrives, holding no more of it than the
// bound of keys not yet played, and reaches the live game with the whole timeline in its
// recording, without an abort; then the relay breaks the protocol, and is named for it.
'use strict';

const assert = require('node:assert/strict');
const http = require('node:http');
const test = require('node:test');
const {openPage, waitFor} = require('./harness.js');
const protocol = require('../../online/server/protocol.js');
const {largestTimeline, startStandIn} = require('./stand-in-relay.js');

// What the game may hold of keys not yet played (online::Session::MaxPendingInputs), and
// one message more that came with the last it took.
const MostPending = 2048 + protocol.MaxInputsPerMessage;

// Two of the largest rooms: the most inputs (a key each, as fast as a person may type: 32 a
// second a side) and the most keys (16 extended keys each, the longest lines of the script,
// for six hours). No key does anything in the main menu.
const Rooms = [
  {name: 'the most inputs', every: 32, keys: [{extended: false, value: 'x'.charCodeAt(0)}]},
  {name: 'the most keys', every: 500, keys: Array(16).fill({extended: true, value: 59})},
];

async function replay(t, room) {
  const timeline = largestTimeline(room);
  const standIn = await startStandIn(timeline);
  const watcher = await openPage(standIn.url + '#room=abcdefghijkmnpqr');
  const said = [];
  watcher.page.on('console', (message) => said.push(message.text()));
  t.after(async () => {
    await watcher.browser.close();
    standIn.close();
  });
  await waitFor(watcher.page, () => document.body.dataset.onlineRole === 'watcher', 'the watcher welcomed');
  await waitFor(watcher.page, (last) => document.body.dataset.state === 'failed' ||
                                        (Module._paletki_online_game_time() >= last &&
                                         !/Nadrabiam/.test(document.getElementById('online-text').textContent)),
                'the live game, past the timeline\'s last key (or the game stopped)', timeline.lastRight);
  const seen = await watcher.page.evaluate(() => ({
    phase: document.body.dataset.onlinePhase,
    failed: document.body.dataset.state,
    mostPending: Module._paletki_online_most_pending(),
    lines: Module['paletkiOnlineTimeline']().split('\n').length,
    help: document.getElementById('help').hidden,
  }));
  assert.deepEqual(watcher.problems, []);
  assert.equal(seen.phase, 'Playing');
  assert.notEqual(seen.failed, 'failed');
  assert.ok(seen.mostPending <= MostPending, `held ${seen.mostPending} inputs not yet played at once`);
  // Every input but the left side's last one, which waits for the right side's next word.
  assert.equal(seen.lines, 2 + (timeline.inputs - 1) * timeline.keysEach + 1,
               'the header, a line for each key and the last newline');
  assert.equal(seen.help, true, 'no keys\' help for a watcher');
  return {timeline, standIn, watcher, said};
}

// Then the relay sends what no relay may: the server is named, not a player, with the
// rule that fired on the console and in the recording's end.
async function relayBreaks({standIn, watcher, said}) {
  standIn.send(Buffer.from([protocol.Version, protocol.Type.Inputs, 9, 9]));
  await waitFor(watcher.page, () => document.body.dataset.onlinePhase === 'Ended', 'the room ended');
  const ended = await watcher.page.evaluate(() => ({
    notice: document.getElementById('online-text').textContent,
    alone: document.getElementById('online-alone').textContent,
    end: Module['paletkiOnlineTimeline']().split('\n').slice(-2)[0],
  }));
  assert.match(ended.notice, /serwer(em)? gry/);
  assert.doesNotMatch(ended.notice, /[Gg]racz/);
  assert.equal(ended.alone, 'Zagraj we własną grę');
  const rule = 'a malformed message from the relay: no such side';
  assert.ok(said.includes('paletki: the room ended: ' + rule), said.join('\n'));
  assert.match(ended.end, new RegExp(`^end \\d+ # the room ended: ${rule}$`));
}

test('a watcher replays the largest timelines a room keeps, as they arrive', async (t) => {
  const most = {inputs: 0, keys: 0};
  for (const [index, room] of Rooms.entries()) {
    await t.test(room.name, async (t) => {
      const replayed = await replay(t, room);
      most.inputs = Math.max(most.inputs, replayed.timeline.inputs);
      most.keys = Math.max(most.keys, replayed.timeline.inputs * replayed.timeline.keysEach);
      if (index === 0) await relayBreaks(replayed);
    });
  }
  assert.ok(most.inputs > 500_000 && most.keys > 1_300_000, JSON.stringify(most));
});
