// A whole session played in the page with real key events, and its recording, as the page
// keeps it, replayed by the runner: its picture at every point where the page painted one
// must be the page's, in order (the page keeps the hashes and the pictures for its tests,
// ?frames). The session: a two-player match, a burst of 20 keys during the star field (the
// key buffer holds 15), a held key repeating, keys coming while a point is scored, Escape in
// a rally and after a point, the victory screen, a match against the computer, Ctrl-Break.
// The ended notice saves the recording as a file; that file, cut after the first serve and
// chosen on the page, plays back on the canvas to the runner's pictures again; and a
// recording of a newer format dropped on the page is refused in the runner's words.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {Timeout, openGame, pageRecording, waitFor, waitForColours, canvasColours, press} = require('./harness.js');
const {waitForPoint} = require('./match-play.js');

const runner = path.resolve(process.env.PALETKI_SCRIPT);
const Blue = '0000aa';
const Black = '000000';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// For a rally that still paddles would play for ever (tests/web/match-play.js).
const step = (page) => (up) => press(page, ...(up ? ['ArrowUp', 'w'] : ['ArrowDown', 's']));

// What the page kept of the pictures it painted: their hashes' lines and the pictures' log.
function keptPictures(page) {
  return page.evaluate(() => {
    let binary = '';
    for (const piece of keptPictures.pieces) {
      for (let at = 0; at < piece.length; at += 8192) binary += String.fromCharCode.apply(null, piece.subarray(at, at + 8192));
    }
    return {frames: keptPictures.frames, pictures: btoa(binary)};
  });
}

// The runner replays `script` against the page's pictures; where it first differs, both
// pictures are kept beside the runner, in the build tree.
function checkReplay(work, name, script, kept, exitCode) {
  fs.writeFileSync(path.join(work, name + '.script'), script);
  fs.writeFileSync(path.join(work, name + '.frames'), kept.frames);
  fs.writeFileSync(path.join(work, name + '.pictures'), Buffer.from(kept.pictures, 'base64'));
  const differences = path.join(path.dirname(runner), 'web-recorded-' + name + '-differences');
  fs.rmSync(differences, {recursive: true, force: true});
  fs.mkdirSync(differences);
  const run = childProcess.spawnSync(runner, ['--frames', name + '.frames', '--pictures', name + '.pictures',
                                              '--differences', differences, name + '.script'],
                                     {cwd: work, encoding: 'utf8'});
  assert.notEqual(run.status, 4, `the replay of ${name} differs from what the page painted: ${run.stderr}`);
  assert.equal(run.status, exitCode, `the replay of ${name} ended with ${run.status}: ${run.stderr}`);
  fs.rmSync(differences, {recursive: true, force: true});
  const shown = kept.frames.split('\n').filter((line) => line.startsWith('frame ')).length;
  assert.ok(shown > 50, `only ${shown} pictures painted`);
  console.log(`the replay of ${name} shows the page's ${shown} pictures`);
}

async function playSession(page) {
  await press(page, 'Space', 'ArrowDown', 'Enter');
  for (let i = 0; i < 20; ++i) await page.keyboard.press('x');
  await waitForColours(page, Blue, [[45, 35], [595, 295]], 'the court');
  await press(page, 'Enter');
  await page.keyboard.down('ArrowUp');
  await sleep(1500);
  await page.keyboard.up('ArrowUp');
  // Keys all along until the point, some of them in its frame.
  let typing = true;
  const typed = (async () => {
    while (typing) {
      await page.keyboard.press('x');
      await sleep(20);
    }
  })();
  await waitForPoint(page, 0, step(page));
  typing = false;
  await typed;
  await press(page, 'Enter');
  await sleep(500);
  await press(page, 'Escape');  // in a rally: nothing
  await waitForPoint(page, 1, step(page));
  await press(page, 'Escape');  // after a point: the match ends
  const deadline = Date.now() + Timeout;
  while ((await canvasColours(page, [[10, 11]]))[0] === Black) {
    assert.ok(Date.now() < deadline, 'no victory grid');
    await sleep(20);
  }
  await waitForColours(page, Black, [[10, 11], [45, 35], [595, 295], [10, 471], [630, 11]], 'the cleared grid');
  await press(page, 'Space');
  await waitForColours(page, '00aaaa', [[271, 51]], 'the title screen');
  await press(page, 'Space', 'ArrowDown', 'ArrowDown', 'Enter');
  await waitForColours(page, '00aaaa', [[391, 301]], 'the level menu');
  await press(page, 'ArrowDown', 'Enter');
  await waitForColours(page, Blue, [[45, 35], [595, 295]], 'the computer match court');
  await press(page, 'Enter');
  await waitForPoint(page, 0, step(page));
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await waitFor(page, () => document.body.dataset.state === 'ended', 'the end by Ctrl-Break');
}

test('a recorded session replays picture for picture, saves as a file and plays back on the page', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'paletki-recorded-'));
  const game = await openGame('?frames');
  const {page} = game;
  try {
    await playSession(page);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '255');
    const script = await pageRecording(page);
    assert.match(script, /^format 1\nclock \d\d:\d\d:\d\d\.\d\d\d\n/);
    assert.match(script, /\nbreak \d+\n$/);
    const serve = Number(script.match(/^key (\d+) 13$/gm)[1].split(' ')[1]);
    const burst = script.split('\n').filter((line) => /^key \d+ 120$/.test(line) && Number(line.split(' ')[1]) < serve);
    assert.equal(burst.length, 20, 'the star field\'s burst in the recording');
    checkReplay(work, 'session', script, await keptPictures(page), 255);

    // The ended notice saves it as paletki-YYYYMMDD-HHMMSS.script.
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.click('#save');
    const deadline = Date.now() + Timeout;
    let saved = [];
    while ((saved = fs.readdirSync(downloads).filter((name) => name.endsWith('.script'))).length === 0) {
      assert.ok(Date.now() < deadline, 'no file saved');
      await sleep(50);
    }
    assert.match(saved[0], /^paletki-\d{8}-\d{6}\.script$/);
    assert.equal(fs.readFileSync(path.join(downloads, saved[0]), 'utf8'), script);

    // Its start, to three seconds after the first serve, chosen on the page: the page starts
    // afresh with it and plays it back.
    const cut = serve + 3000;
    const start = script.split('\n').filter((line) => /^(format|clock) /.test(line) ||
                                                     (/^\w+ \d+/.test(line) && Number(line.split(' ')[1]) <= cut));
    const startFile = path.join(work, 'start.script');
    fs.writeFileSync(startFile, start.join('\n') + `\nend ${cut}\n`);
    // The control shows while the mouse moves over the page.
    await page.mouse.move(300, 300);
    await page.mouse.move(320, 320);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#choose-recording')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([startFile])]);
    await waitFor(page, () => document.body.dataset.replay === 'over', 'the replay at the end of its recording');
    const replayed = await keptPictures(page);
    await press(page, 'Escape');
    await waitFor(page, () => document.body.dataset.state === 'ended', 'the replay ended by Escape');
    assert.match(await page.$eval('#notice', (notice) => notice.innerText), /Odtwarzanie nagrania zakończone/);
    checkReplay(work, 'replay', fs.readFileSync(startFile, 'utf8'), replayed, 0);

    // A recording of a newer format dropped on the page: refused in the runner's words.
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['format 2\nkey 10 13\n'], 'newer.script', {type: 'text/plain'}));
      window.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, cancelable: true}));
    });
    await page.waitForNavigation();
    await waitFor(page, () => document.body.dataset.replay === 'refused', 'the newer recording refused');
    assert.match(await page.$eval('#notice', (notice) => notice.innerText),
                 /newer\.script:1: written in script format 2 by a newer paletki/);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
    fs.rmSync(work, {recursive: true, force: true});
  }
});
