// Gamepads (after js/page.js in paletki.js), by the same rules as the desktop's game
// controllers: the page reads every gamepad of the Gamepad API once an animation frame while
// one is connected and the page has the focus, and hands each one's state to the game
// (platform/web/BrowserGamepads), which makes of what changed the controller going in or
// out, its buttons, its stick. Only the standard mapping counts: its buttons' order is known.
'use strict';
// Emscripten's minifier reads this file: it knows no syntax newer than ES2019 (no ?. or ??).

const gamepads = {
  reading: false,  // an animation frame is asked for
  focused: true,
  reported: 0,     // how many indices the game was told of at the last look
};

// The standard mapping's buttons, as bits of paletki_gamepad's `pressed`.
const StandardButtons = 17;

function readGamepads() {
  gamepads.reading = false;
  if (page.over || !gamepads.focused) return;
  if (!page.ready) {
    readGamepadsSoon();
    return;
  }
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  const count = Math.max(pads.length, gamepads.reported);
  let connected = false;
  let changed = false;
  for (let index = 0; index < count; ++index) {
    const pad = index < pads.length ? pads[index] : null;
    const usable = !!pad && pad.connected && pad.mapping === 'standard';
    let pressed = 0;
    let stick = 0;
    if (usable) {
      connected = true;
      for (let button = 0; button < StandardButtons && button < pad.buttons.length; ++button) {
        if (pad.buttons[button].pressed) pressed |= 1 << button;
      }
      if (pad.axes.length > 1) stick = Number(pad.axes[1]);
    }
    if (_paletki_gamepad(index, usable ? 1 : 0, pressed, stick)) changed = true;
  }
  gamepads.reported = pads.length;
  if (changed) {
    page.keysTaken = true;
    keyTaken();
    if (page.wakeOnKey) resume();
  }
  if (connected) readGamepadsSoon();
}

function readGamepadsSoon() {
  if (gamepads.reading) return;
  gamepads.reading = true;
  requestAnimationFrame(readGamepads);
}

// A browser shows a gamepad once a button of it is pressed, and says so; one plugged in
// before the page loaded shows at the first look.
window.addEventListener('gamepadconnected', readGamepadsSoon);
window.addEventListener('gamepaddisconnected', readGamepadsSoon);
// Without the focus nothing is read: the page lets go of everything (js/page.js), and what a
// gamepad holds when the page has the focus back counts from its next press.
window.addEventListener('blur', () => {
  gamepads.focused = false;
});
window.addEventListener('focus', () => {
  gamepads.focused = true;
  readGamepadsSoon();
});
readGamepadsSoon();
