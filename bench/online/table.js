// The table of online play's figures (bench/README.md, "Online") from the JSON lines that
// bench/online/run.sh's benchmarks printed: each figure beside its goal. A figure missing is
// named and ends it with 1.
//   node bench/online/table.js FIGURES.jsonl [ROOMS] [ROUND_TRIPS]
'use strict';

const fs = require('node:fs');

const [file, roomsText = '1000', roundTripsText = '0,50,150'] = process.argv.slice(2);
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
const rooms = Number(roomsText.split(',').pop());
const missing = [];
const find = (what, test) => {
  const found = lines.find(test);
  if (!found) missing.push(what);
  return found;
};
const rows = [];
const row = (figure, measured, goal = '', met = '') => rows.push([figure, measured, goal, met]);
const yes = (ok) => (ok ? 'yes' : 'no');

for (const roundTrip of roundTripsText.split(',').map(Number)) {
  const pages = find(`two pages at ${roundTrip} ms`, (l) => l.figure === 'pages' && l.roundTripMs === roundTrip);
  if (!pages) continue;
  row(`${roundTrip} ms round trip: input delay D`, `${pages.delayMs} ms`);
  row(`${roundTrip} ms: key to the creator's screen / the guest's`, `${pages.keyToCreatorScreenMs} / ${pages.keyToGuestScreenMs} ms`);
  const {creator, guest} = pages.rallySentPerSecond;
  const most = Math.max(creator.frameBytes, guest.frameBytes);
  row(`${roundTrip} ms: a player's bytes a second in a rally (messages)`,
      `${Math.max(creator.payloadBytes, guest.payloadBytes)} B, ${most} B framed (${Math.max(creator.messages, guest.messages)})`,
      '< 2,000 B', yes(most < 2000));
}
const every = (figure, required) => {
  for (const count of required) find(`the ${figure} figures at ${count} rooms`, (l) => l.figure === figure && l.rooms === count);
  return lines.filter((l) => l.figure === figure).sort((a, b) => a.rooms - b.rooms);
};
for (const relay of every('relay', [0, ...roomsText.split(',').map(Number)])
  .sort((a, b) => (a.inputsEveryMs - b.inputsEveryMs) || (a.rooms - b.rooms) || a.program.localeCompare(b.program))) {
  const count = relay.rooms;
  const who = `${relay.program} (Inputs every ${relay.inputsEveryMs} ms)`;
  const load = count === 0 ? 'alone' : `${count} rooms, ${relay.messagesSentPerSecond} messages/s in`;
  const goal = count === rooms && relay.program === 'relay';
  row(`${who} ${load}: CPU of one core (in the kernel)`,
      `${(relay.relayCpuShareOfOneCore * 100).toFixed(1)} % (${(relay.inTheKernel * 100).toFixed(0)} %)` +
      // CPU time per message passed on.
      (relay.messagesRelayedPerSecond ? `, ${(relay.relayCpuShareOfOneCore * 1e6 / relay.messagesRelayedPerSecond).toFixed(1)} µs a message` : ''),
      goal ? '< 50 %' : '',
      goal ? yes(relay.relayCpuShareOfOneCore < 0.5) : '');
  row(`${who} ${load}: added latency p50 / p99`, `${relay.addedMs.p50} / ${relay.addedMs.p99} ms`, goal ? 'p99 <= 5 ms' : '',
      goal ? yes(relay.addedMs.p99 <= 5 && relay.probePingsLost === 0) : '');
  row(`${who} ${load}: D chosen from its round trips, median (worst)`, `${relay.delayChosenMs.median} (${relay.delayChosenMs.max}) ms`);
  if (count) {
    row(`${who} ${load}: a player's messages and bytes a second; memory`,
        `${relay.perPlayer.messagesPerSecond}, ${relay.perPlayer.bytesPerSecond} B; ${relay.residentMiB} MiB`);
    row(`${who} ${load}: messages passed on, rooms it ended, probe pings lost`,
        `${(relay.deliveredShare * 100).toFixed(1)} %, ${relay.roomsEnded}, ${relay.probePingsLost}`);
  }
}
for (const stall of lines.filter((l) => l.figure === 'catch-up stall')) {
  const {probeBeforeMs: before, probeWhileCatchingUpMs: during} = stall;
  row(`${stall.watchers} watchers on ${stall.timelineMessages} messages (${stall.relay}): caught up, first / last`,
      `${stall.caughtUpMs.first} / ${stall.caughtUpMs.last} ms`);
  row(`the same: another room's latency p99 before / while; longest without a ping`,
      `${before.p99} / ${during.p99} ms; ${during.longestWithoutPingMs} ms`, 'p99 as before', yes(during.p99 <= Math.max(5, 2 * before.p99)));
  row(`the same: memory per timeline message / byte`, `${stall.memory.perMessageBytes} B / ${stall.memory.perTimelineByte}`,
      '<= 2', yes(stall.memory.perTimelineByte <= 2));
}
for (const profiled of lines.filter((l) => l.figure === 'relay profile')) {
  const busy = Object.entries(profiled.profile.parts).filter(([part]) => part !== '(idle)');
  row(`relay at ${profiled.rooms} rooms, profiled: samples by part (not idle)`,
      busy.map(([part, share]) => `${part} ${(share * 100).toFixed(1)} %`).join(', '));
  row(`the same: garbage collections (count, total, longest)`, Object.entries(profiled.gc)
    .map(([kind, gc]) => `${kind} ${gc.count}, ${gc.totalMs} ms, ${gc.longestMs} ms`).join('; '));
}
const catchUp = find('the watcher\'s catch-up', (l) => l.figure === 'catch-up');
if (catchUp) row(`a watcher's catch-up on a ${catchUp.gameMinutes}-minute game, natively (median of 5)`, `${catchUp.replayMs.median} ms`);
for (const room of ['ten minutes', 'the largest room']) {
  const page = find(`a watcher's page catching up on ${room}`, (l) => l.figure === 'page catch-up' && l.room === room);
  if (!page) continue;
  row(`a watcher's page catching up on ${room} (${page.messages} messages, ${page.bytes} bytes; median of 5)`,
      `${page.ms.median} ms (${page.ms.min}–${page.ms.max})`, room === 'ten minutes' ? '<= 500 ms' : '',
      room === 'ten minutes' ? yes(page.ms.median <= 500) : '');
}
for (const direct of every('direct', [0])) {
  const count = direct.rooms;
  const {relayRoundTripMs: relay, directRoundTripMs: peer} = direct;
  const under = direct.load ? ` (${(direct.load.deliveredShare * 100).toFixed(1)} % passed on, ${direct.load.roomsEnded} rooms ended)` : '';
  row(`page to page, relay ${count ? `under ${count} rooms${under}` : 'alone'}: round trip p50 / p99 via the relay / direct`,
      `${relay.p50} / ${relay.p99} ms, ${peer.p50} / ${peer.p99} ms`);
  row(`the same: D chosen, median (worst) via the relay / direct`,
      `${relay.delayMs.median} (${relay.delayMs.max}) / ${peer.delayMs.median} (${peer.delayMs.max}) ms`);
}

const width = (i) => Math.max(...rows.map((r) => r[i].length), ['figure', 'measured', 'goal', 'met'][i].length);
const line = (cells) => `| ${cells.map((cell, i) => cell.padEnd(width(i))).join(' | ')} |`;
console.log(line(['figure', 'measured', 'goal', 'met']));
console.log(`|${[0, 1, 2, 3].map((i) => '-'.repeat(width(i) + 2)).join('|')}|`);
for (const r of rows) console.log(line(r));
for (const what of missing) console.error(`broken run: a figure missing: ${what}`);
process.exit(missing.length > 0 ? 1 : 0);
