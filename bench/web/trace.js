// The page's main thread busy time, from a DevTools protocol trace: the union of its
// top-level tasks (whatever ran there: the game, the page's script, style, layout, paint)
// within a stretch of the page's clock.
'use strict';

const Categories = ['toplevel', 'blink.user_timing', '__metadata'];

// Runs `during` while the browser traces; returns the trace's events.
async function traced(page, during) {
  await page.tracing.start({categories: Categories});
  let failure = null;
  try {
    await during();
  } catch (error) {
    failure = error;
  }
  const trace = await page.tracing.stop();
  if (failure) throw failure;
  return JSON.parse(Buffer.from(trace).toString("utf8")).traceEvents;
}

// The page's main thread: where its marks are. `mark` is a performance.mark the page made
// inside the trace; `markAt` its startTime on the page's clock. Gives the thread and the
// offset from the page's clock (ms) to the trace's (µs).
function pageThread(events, mark, markAt) {
  const event = events.find((e) => e.name === mark && e.cat && e.cat.includes('blink.user_timing'));
  if (!event) throw new Error(`the trace holds no mark ${mark}`);
  return {pid: event.pid, tid: event.tid, offset: event.ts - markAt * 1000};
}

// Milliseconds of [from, to] (the page's clock) during which the page's main thread ran a task.
function busyMilliseconds(events, thread, from, to) {
  const start = from * 1000 + thread.offset;
  const end = to * 1000 + thread.offset;
  const tasks = events
      .filter((e) => e.ph === 'X' && e.pid === thread.pid && e.tid === thread.tid && e.cat.includes('toplevel'))
      .map((e) => [Math.max(e.ts, start), Math.min(e.ts + (e.dur || 0), end)])
      .filter(([a, b]) => b > a)
      .sort((x, y) => x[0] - y[0]);
  let busy = 0;
  let reached = start;
  for (const [a, b] of tasks) {
    if (b <= reached) continue;
    busy += b - Math.max(a, reached);
    reached = b;
  }
  return busy / 1000;
}

module.exports = {traced, pageThread, busyMilliseconds};
