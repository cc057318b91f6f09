// The view (after js/page.js in paletki.js): the picture the page shows, the game's
// 640 x 480 picture scaled up by whole factors, nearest-neighbour; js/layout.js chooses the
// factors and the view's size on the page, to which the browser scales it linearly. The
// scaled-up picture is large (up to 25 times the game's), and a browser hands each changed
// canvas to its compositor whole, a copy that would cost the page's thread, which runs the
// game, as much as all the rest: where it can, a worker of the view's own draws it, and
// the page's thread only passes it the pixels that changed. Elsewhere the page's thread
// draws it from the game's picture (#screen).
'use strict';

const view = {
  element: document.getElementById('view'),
  worker: null,
  context: null,  // the page's own drawing, where no worker draws
  factorX: 0,
  factorY: 0,
  sent: 0,   // messages to the worker,
  drawn: 0,  // and how many of them it has drawn
};

// The worker's script (started from its own text): the game's picture kept whole on a
// canvas of its own, the view drawn from it. (Emscripten's minifier drops destructuring
// declarations here: none.)
function viewWorker() {
  let target = null;
  let source = null;
  let factorX = 1;
  let factorY = 1;
  onmessage = (event) => {
    const message = event.data;
    if (message.canvas) {
      target = message.canvas.getContext('2d');
      source = new OffscreenCanvas(640, 480).getContext('2d');
      if (!target || !source) {
        postMessage({failed: true});
        return;
      }
    }
    if (message.factorX) {
      factorX = message.factorX;
      factorY = message.factorY;
      target.canvas.width = 640 * factorX;
      target.canvas.height = 480 * factorY;
      target.imageSmoothingEnabled = false;
      target.drawImage(source.canvas, 0, 0, 640 * factorX, 480 * factorY);
    }
    if (message.pixels) {
      const x = message.x;
      const y = message.y;
      source.putImageData(new ImageData(message.pixels, message.width, message.height), x, y);
      target.drawImage(source.canvas, x, y, message.width, message.height, x * factorX, y * factorY,
                       message.width * factorX, message.height * factorY);
    }
    postMessage({drawn: message.sequence});
  };
}

function viewMessage(message, transfer) {
  message.sequence = ++view.sent;
  view.worker.postMessage(message, transfer);
}

// The page draws the view itself from now on, on a canvas of its own.
function drawViewHere() {
  if (view.worker) {
    view.worker.terminate();
    view.worker = null;
    const element = view.element.cloneNode(false);
    view.element.replaceWith(element);
    view.element = element;
  }
  view.context = view.element.getContext('2d');
  const factorX = view.factorX;
  view.factorX = 0;
  if (factorX) scaleView(factorX, view.factorY);
}

function startViewWorker() {
  if (typeof OffscreenCanvas !== 'function' || !view.element.transferControlToOffscreen) return false;
  try {
    const script = URL.createObjectURL(new Blob(['(' + viewWorker.toString() + ')()'], {type: 'text/javascript'}));
    view.worker = new Worker(script);
    const canvas = view.element.transferControlToOffscreen();
    viewMessage({canvas: canvas}, [canvas]);
  } catch (error) {
    view.worker = null;
    return false;
  }
  view.worker.onmessage = (event) => {
    if (event.data.failed) {
      drawViewHere();
    } else {
      view.drawn = event.data.drawn;
    }
  };
  view.worker.onerror = (event) => {
    event.preventDefault();
    drawViewHere();
  };
  return true;
}

// The view's factors: it holds the picture scaled up this many times across and down.
function scaleView(factorX, factorY) {
  if (factorX === view.factorX && factorY === view.factorY) return;
  view.factorX = factorX;
  view.factorY = factorY;
  if (view.worker) {
    viewMessage({factorX: factorX, factorY: factorY}, []);
    return;
  }
  view.element.width = ScreenWidth * factorX;
  view.element.height = ScreenHeight * factorY;
  view.context.imageSmoothingEnabled = false;
  view.context.drawImage(page.canvas, 0, 0, view.element.width, view.element.height);
}

// A rectangle of the game's picture changed (it is on #screen and in the game's memory).
function showPicture(x, y, width, height) {
  if (!view.worker) {
    view.context.drawImage(page.canvas, x, y, width, height, x * view.factorX, y * view.factorY,
                           width * view.factorX, height * view.factorY);
    return;
  }
  const pixels = new Uint8ClampedArray(width * height * 4);
  const first = _paletki_picture() + (y * ScreenWidth + x) * 4;
  for (let row = 0; row < height; ++row) {
    const start = first + row * ScreenWidth * 4;
    pixels.set(HEAPU8.subarray(start, start + width * 4), row * width * 4);
  }
  viewMessage({x: x, y: y, width: width, height: height, pixels: pixels}, [pixels.buffer]);
}

if (!startViewWorker()) drawViewHere();
