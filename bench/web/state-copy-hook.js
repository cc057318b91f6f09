// What the state benchmark (state-copy.js) runs inside the page, a hook of the benchmark's
// own: the shipped page is left as it is. At every other one of the game's pauses while it
// is on (a rally's frames), once the game has been suspended, it keeps the wasm memory in
// use by copying it out and restores it by copying the same bytes back, and times both; and
// it times the game's frames between the others. The game
// runs only when the page calls it back, so between the suspension and the next call back
// its memory stands still, and bytes copied back unchanged cannot harm it.
'use strict';

// Runs in the page: installs `window.stateCopy`.
function installStateCopy() {
  const Block = 4096;
  const state = {
    on: false,
    ranges: [],        // [start, end) of the memory in use, in bytes, from the last look
    inUseBytes: 0,
    gameRanges: [],    // the same but for the page's RGBA copy of the picture
    gameBytes: 0,
    keeps: [],         // milliseconds: the ranges copied into the kept buffer
    gameKeeps: [],     // milliseconds: the game's ranges copied into the kept buffer
    gameRestores: [],
    fresh: [],         // milliseconds: the ranges copied into new buffers (slice)
    restores: [],      // milliseconds: the kept buffer copied back into the ranges
    wholeKeeps: [],    // milliseconds: the whole memory, for comparison
    wholeRestores: [],
    frames: [],        // milliseconds: the game's run from a call back to its next suspension
    unchanged: true,   // every restore found the memory as it was kept
    kept: null,
    whole: null,
  };
  window.stateCopy = state;

  // The 4 KiB blocks of the memory that hold anything but zeros, as ranges: a WebAssembly
  // memory starts zeroed, so a block that was never written is zero.
  state.look = function () {
    const words = new Uint32Array(Module.HEAPU8.buffer);
    const perBlock = Block / 4;
    const ranges = [];
    for (let block = 0; block * perBlock < words.length; ++block) {
      let used = false;
      for (let i = block * perBlock, end = i + perBlock; i < end; ++i) {
        if (words[i] !== 0) {
          used = true;
          break;
        }
      }
      if (!used) continue;
      const last = ranges[ranges.length - 1];
      if (last && last[1] === block * Block) last[1] += Block;
      else ranges.push([block * Block, (block + 1) * Block]);
    }
    state.ranges = ranges;
    state.inUseBytes = ranges.reduce((sum, [start, end]) => sum + end - start, 0);
    // The page's picture (js/page.js) is drawn from the frame buffer at each present: the
    // host's, not the game's, so a state might leave it out.
    const picture = Module['_paletki_picture']();
    const pictureEnd = picture + 640 * 480 * 4;
    state.gameRanges = ranges.flatMap(([start, end]) => [[start, Math.min(end, picture)], [Math.max(start, pictureEnd), end]])
      .filter(([start, end]) => start < end);
    state.gameBytes = state.gameRanges.reduce((sum, [start, end]) => sum + end - start, 0);
    state.kept = new Uint8Array(state.inUseBytes);
    state.whole = new Uint8Array(Module.HEAPU8.length);
    return {ranges, inUseBytes: state.inUseBytes, gameBytes: state.gameBytes, memoryBytes: Module.HEAPU8.length};
  };

  // The bytes of `ranges` copied into the kept buffer, one after another, or back.
  function keep(heap, ranges) {
    let offset = 0;
    for (const [start, end] of ranges) {
      state.kept.set(heap.subarray(start, end), offset);
      offset += end - start;
    }
  }
  function restore(heap, ranges) {
    let offset = 0;
    for (const [start, end] of ranges) {
      heap.set(state.kept.subarray(offset, offset + end - start), start);
      offset += end - start;
    }
  }

  function keepAndRestore() {
    const heap = Module.HEAPU8;
    let started = performance.now();
    keep(heap, state.ranges);
    state.keeps.push(performance.now() - started);

    started = performance.now();
    const slices = state.ranges.map(([start, end]) => heap.slice(start, end));
    state.fresh.push(performance.now() - started);

    started = performance.now();
    restore(heap, state.ranges);
    state.restores.push(performance.now() - started);

    started = performance.now();
    keep(heap, state.gameRanges);
    state.gameKeeps.push(performance.now() - started);
    started = performance.now();
    restore(heap, state.gameRanges);
    state.gameRestores.push(performance.now() - started);

    started = performance.now();
    state.whole.set(heap);
    state.wholeKeeps.push(performance.now() - started);
    started = performance.now();
    heap.set(state.whole);
    state.wholeRestores.push(performance.now() - started);

    // Not timed: the memory must be as the fresh copies took it, or a restore put back
    // something else (or the copies were of nothing).
    state.ranges.forEach(([start, end], i) => {
      const now = new Uint32Array(heap.buffer, start, (end - start) / 4);
      const taken = new Uint32Array(slices[i].buffer);
      for (let at = 0; at < now.length; ++at) {
        if (now[at] !== taken[at]) state.unchanged = false;
      }
    });
  }

  // The page's own reaction to a suspension (js/page.js) comes first; the copies wait for
  // the microtasks, which run once the call into the game has returned, its stack unwound.
  // The page calls the game back through `resumed`, so the time from there to the next
  // suspension is a frame's, ASYNCIFY's rewind and unwind included: what playing forward
  // costs a frame. The copies are made at every other suspension, and the frames timed
  // after the others, which the copies' 10 MiB have not left with cold caches.
  const suspended = Module['paletkiSuspended'];
  let resumedAt = null;
  let copied = false;
  Module['paletkiSuspended'] = function (wakeAt, wakeOnKey, wakeUp) {
    if (state.on && resumedAt !== null && !copied) state.frames.push(performance.now() - resumedAt);
    resumedAt = null;
    const resumed = () => {
      resumedAt = performance.now();
      wakeUp();
    };
    suspended(wakeAt, wakeOnKey, resumed);
    copied = state.on && wakeAt >= 0 && !copied;
    if (copied) {
      queueMicrotask(() => {
        if (page.wakeUp === resumed) keepAndRestore();
      });
    }
  };
}

module.exports = {installStateCopy};
