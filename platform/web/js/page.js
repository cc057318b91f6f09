// The page around the game (placed before Emscripten's runtime in paletki.js): it resumes
// the suspended game when its pause is over or a key arrives, hands key events to the
// game, presents the frame buffer on the canvas from animation frames, switches full
// screen, and says plainly when the game has ended. The recordings (js/recording.js), the
// picture's size and sharpness (js/layout.js), the touch controls (js/touch.js), the keys'
// help (js/help.js) and the offline copy (js/offline.js) come after it.
'use strict';
// Emscripten's minifier reads this file: it knows no syntax newer than ES2019 (no ?. or ??),
// nor a destructuring in a for-of loop.

const page = {
  stage: document.getElementById('stage'),
  area: document.getElementById('picture'),
  canvas: document.getElementById('screen'),
  notice: document.getElementById('notice'),
  ready: false,
  over: false,
  consoleText: '',
  // The suspended game: how to resume it, and whether a key resumes it.
  wakeUp: null,
  wakeOnKey: false,
  timer: 0,
  presented: false,
  // Whether a key has reached the game: until then a new build may replace the page.
  keysTaken: false,
  framePending: false,
  image: null,
  // Whether the page plays a recording back rather than the game with the person's keys.
  replaying: false,
  // Further buttons of the notice at the game's end, {id, text, action}, that the scripts
  // built with the page add (the one that opens a room).
  endButtons: [],
};

// The game's own values (platform/web/BrowserKeys.h, KeyAction).
const KeyAction = { Browser: 0, Held: 1, Type: 2, ToggleFullScreen: 3, CtrlBreak: 4 };
const ScreenWidth = 640;
const ScreenHeight = 480;

function setState(state) {
  document.body.dataset.state = state;
}

// A notice over the picture: a title, a detail, and buttons. `buttons` is the text of the
// one that starts the page afresh, or a list of {id, text, action}; the first takes the focus.
function showNotice(title, detail, buttons) {
  page.notice.replaceChildren();
  const heading = document.createElement('p');
  heading.textContent = title;
  page.notice.append(heading);
  if (detail) {
    const text = document.createElement('pre');
    text.textContent = detail;
    page.notice.append(text);
  }
  if (typeof buttons === 'string') buttons = [{id: 'restart', text: buttons, action: () => location.reload()}];
  for (const wanted of buttons || []) {
    const button = document.createElement('button');
    button.id = wanted.id;
    button.textContent = wanted.text;
    button.addEventListener('click', wanted.action);
    page.notice.append(button);
  }
  page.notice.hidden = false;
  const button = page.notice.querySelector('button');
  if (button) button.focus();
}

// Waiting: the game is suspended until `wakeAt` (performance.now() milliseconds, negative
// for no limit), or until a key with wakeOnKey. A plain timer is enough for exact pacing:
// the game keeps its own deadlines and a late wake-up shortens the pauses after it, so a
// timer that browsers stretch to 4 ms costs no time, and it is throttled, not raced, in a
// hidden tab.
function resume() {
  clearTimeout(page.timer);
  const wakeUp = page.wakeUp;
  page.wakeUp = null;
  page.wakeOnKey = false;
  if (wakeUp) wakeUp();
}

Module['paletkiSuspended'] = function (wakeAt, wakeOnKey, wakeUp) {
  page.wakeUp = wakeUp;
  page.wakeOnKey = wakeOnKey;
  if (wakeAt >= 0) page.timer = setTimeout(resume, Math.max(0, wakeAt - performance.now()));
};

Module['paletkiWrite'] = function (text) {
  page.consoleText += text;
  console.log(text.replace(/\n$/, ''));
};

Module['paletkiEnded'] = function (exitCode) {
  page.over = true;
  document.body.dataset.exitCode = String(exitCode);
  present();
  setState('ended');
  const again = {id: 'restart', text: 'Zagraj jeszcze raz', action: () => location.reload()};
  if (page.replaying) {
    showNotice('Odtwarzanie nagrania zakończone.', page.consoleText, [again].concat(page.endButtons));
    return;
  }
  const title = exitCode === 255 ? 'Gra przerwana klawiszami Ctrl+Break (kod wyjścia 255).'
                                 : 'Gra zakończona (kod wyjścia ' + exitCode + ').';
  // The game's recording, to attach to a report of what happened in it (js/recording.js).
  showNotice(title, page.consoleText,
             [again, {id: 'save', text: 'Zapisz nagranie gry', action: saveRecording}].concat(page.endButtons));
};

function failed(what) {
  if (page.over) return;
  page.over = true;
  setState('failed');
  showNotice('Gra zatrzymała się z powodu błędu.', String(what || ''), 'Uruchom ponownie');
}

Module['onAbort'] = failed;
window.addEventListener('error', (event) => failed(event.message));
window.addEventListener('unhandledrejection', (event) => failed(event.reason));

// Pictures: the game says when it has one to show (at most every 15 ms), and the next
// animation frame paints what the frame buffer holds then; a game that waits for a key asks
// for none, and leaves the page idle.
function present() {
  page.framePending = false;
  if (!page.ready) return;
  const changed = _paletki_update_picture() >> 2;
  const width = HEAP32[changed + 2];
  if (width === 0) return;
  if (!page.image) {
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, _paletki_picture(), ScreenWidth * ScreenHeight * 4),
                               ScreenWidth, ScreenHeight);
  }
  page.canvas.getContext('2d').putImageData(page.image, 0, 0, HEAP32[changed], HEAP32[changed + 1], width,
                                            HEAP32[changed + 3]);
  showPicture(HEAP32[changed], HEAP32[changed + 1], width, HEAP32[changed + 3]);
  if (!page.presented) performance.mark('paletki-first-picture');
  page.presented = true;
}

Module['paletkiShowPicture'] = function () {
  if (page.framePending || page.over) return;
  page.framePending = true;
  requestAnimationFrame(present);
};

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (page.stage.requestFullscreen) {
    page.stage.requestFullscreen().catch(() => {});
  }
}

page.area.addEventListener('dblclick', (event) => {
  event.preventDefault();
  toggleFullScreen();
});

// Keys: the game maps them (its KeyAction says what became of each), the page only passes
// them on and keeps the browser's hands off the game's keys.
function writeKeyText(which, text) {
  stringToUTF8(text, _paletki_key_text(which), 32);
}

// A key went down: its position, its meaning and the modifier bits of paletki_key_down.
// Returns its KeyAction (nothing before the game runs or after it has ended).
function keyDown(code, key, modifiers) {
  if (!page.ready || page.over) return KeyAction.Browser;
  writeKeyText(0, code);
  writeKeyText(1, key);
  const action = _paletki_key_down(modifiers);
  if (action === KeyAction.ToggleFullScreen) toggleFullScreen();
  if (action !== KeyAction.Browser) {
    page.keysTaken = true;
    keyTaken();
    if (page.wakeOnKey) resume();
  }
  return action;
}

function keyUp(code) {
  if (!page.ready || page.over) return;
  writeKeyText(0, code);
  _paletki_key_up();
}

window.addEventListener('keydown', (event) => {
  // Ctrl+S saves the game's recording; the game never sees it (keys with Ctrl are not the
  // game's but for Ctrl+Break).
  if (event.ctrlKey && !event.altKey && event.code === 'KeyS') {
    event.preventDefault();
    saveRecording();
    return;
  }
  // A real keyboard: the touch controls are not needed.
  keyboardUsed();
  const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0) |
    (event.repeat ? 8 : 0) | (event.shiftKey ? 16 : 0);
  if (keyDown(event.code, event.key, modifiers) !== KeyAction.Browser) event.preventDefault();
});

window.addEventListener('keyup', (event) => keyUp(event.code));

window.addEventListener('blur', () => {
  if (page.ready && !page.over) _paletki_keys_released();
});

// The page's `clock` parameter (tests only), for the game to ask for
// (paletki_clock_parameter): not its command line, which the runtime would copy onto the
// game's stack whole, however long, and which would end at a NUL.
Module['paletkiClockParameter'] = new URLSearchParams(location.search).get('clock');
Module['preRun'] = [() => setState('running')];
Module['onRuntimeInitialized'] = () => {
  page.ready = true;
  page.notice.hidden = true;
  layOut();
};
Module['print'] = (text) => console.log(text);
Module['printErr'] = (text) => console.warn(text);
