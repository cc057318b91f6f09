// What the web figures record inside the page, installed before the page's own scripts run
// (puppeteer's evaluateOnNewDocument): every picture put on the canvas, with what the canvas
// then holds, and every key as the page received it. Each record is taken right after the
// canvas changed, on the page's clock (performance.now(), 0 at the navigation's start), so
// a figure is what a person would see, not what the program says of itself.
'use strict';

// Runs in the page. Nothing here may be in the page's way until asked: only a few snapshots
// of the start, and the probe the figures set.
function watchPage() {
  const watch = {
    puts: [],       // {at, probe}: after every putImageData on the canvas
    snapshots: [],  // {at, pixels}: the whole canvas after the first puts
    keys: [],       // {at, key}: KeyboardEvent.timeStamp of every key going down
    probe: null,    // 'menu' or 'paddles': what each put also records
  };
  window.benchWatch = watch;
  const SnapshotsKept = 8;
  const Magenta = [0xaa, 0x00, 0xaa];

  // The first row of a paddle's column that is magenta: its top, or -1.
  function paddleTop(context, x) {
    const column = context.getImageData(x, 0, 1, 480).data;
    for (let y = 0; y < 480; ++y) {
      const i = 4 * y;
      if (column[i] === Magenta[0] && column[i + 1] === Magenta[1] && column[i + 2] === Magenta[2]) return y;
    }
    return -1;
  }

  const probes = {
    // The main menu's highlight: its left edge is white beside "2 Graczy" (row 165) or
    // beside "Vs Komputer" (row 215).
    menu(context) {
      const white = (y) => context.getImageData(260, y, 1, 1).data[0] === 0xff;
      return white(165) ? 2 : white(215) ? 3 : 0;
    },
    // The tops of the left and the right paddle.
    paddles(context) {
      return [paddleTop(context, 70), paddleTop(context, 570)];
    },
  };

  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const at = performance.now();
    const record = {at};
    if (watch.probe) record.probe = probes[watch.probe](this);
    watch.puts.push(record);
    if (watch.snapshots.length < SnapshotsKept) {
      const {width, height} = this.canvas;
      watch.snapshots.push({at, pixels: this.getImageData(0, 0, width, height).data});
    }
  };

  // Before the page's own handlers (it registers its own on window, later).
  window.addEventListener('keydown', (event) => {
    watch.keys.push({at: event.timeStamp, key: event.key});
    performance.mark('bench-key-' + event.key);
  }, true);
}

module.exports = {watchPage};
