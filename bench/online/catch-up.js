// A watcher's catch-up on a 10-minute game: a room's timeline of ten minutes of play (Enter
// every 0.7 s, Down every 5 s: match after match, the menu between), replayed at full speed
// by the virtual console with the online checkpoints (paletki-online-replay, the same replay
// a watcher's page runs in WebAssembly); the median wall time of 5 replays. Prints one JSON
// line; non-zero on a broken run.
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const minutes = Number(process.argv[2] || 10);
const end = minutes * 60_000;
const lines = ['clock 12:00:00', 'key 500 32'];
for (let time = 1000; time < end; time += 100) {
  if (time % 5000 === 0) lines.push(`key ${time} 0 80`);
  else if (time % 700 === 0) lines.push(`key ${time} 13`);
}
lines.push(`end ${end}`);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-catch-up-'));
const script = path.join(work, 'room.script');
fs.writeFileSync(script, lines.join('\n') + '\n');
const times = [];
let checkpoints = 0;
let last = 0;
for (let run = 0; run < 5; ++run) {
  const started = process.hrtime.bigint();
  const result = childProcess.spawnSync(process.env.PALETKI_ONLINE_REPLAY, [script], {encoding: 'utf8'});
  times.push(Number(process.hrtime.bigint() - started) / 1e6);
  if (result.status !== 0 && result.status !== 255) {
    console.error(`broken run: the replay exited ${result.status}: ${result.stderr}`);
    process.exit(1);
  }
  const hashes = result.stdout.trim().split('\n');
  checkpoints = hashes.length;
  last = Number(hashes[hashes.length - 1].split(' ')[0]);
}
fs.rmSync(work, {recursive: true, force: true});
times.sort((a, b) => a - b);
// A checkpoint at every 100 ms of game time but for the game's waits for a key.
if (last < end * 0.9 || checkpoints < end / 100 * 0.8 || !(times[0] > 0)) {
  console.error(`broken run: catch-up: the replay reached ${last} ms of ${end} with ${checkpoints} checkpoints`);
  process.exit(1);
}
console.log(JSON.stringify({figure: 'catch-up', gameMinutes: minutes, inputs: lines.length - 3, checkpoints,
                            replayMs: {median: Number(times[2].toFixed(1)), min: Number(times[0].toFixed(1)),
                                       max: Number(times[4].toFixed(1))}}));
