// The touch controls (after js/page.js in paletki.js): on a device whose pointer is a
// finger and that has shown no keyboard, large controls beside the picture for each side's
// up and down, Enter and Escape. A touch is a key going down and its release the key going
// up, through the same path as the keyboard's keys: a held touch repeats as a held key does.
// The first real key hides them for good, and the picture takes their room.
'use strict';

const touch = {
  element: document.getElementById('touch'),
  shown: false,
  keyboardSeen: false,
  held: new Map(),  // pointer id: the control it holds
};

// A finger as the main pointer, and no hovering one.
const TouchOnly = matchMedia('(pointer: coarse) and (hover: none)');

function releaseControl(pointerId) {
  const control = touch.held.get(pointerId);
  if (!control) return;
  touch.held.delete(pointerId);
  control.classList.remove('pressed');
  keyUp(control.dataset.code);
}

function showTouchControls() {
  const show = TouchOnly.matches && !touch.keyboardSeen;
  if (show === touch.shown) return;
  touch.shown = show;
  if (!show) {
    for (const pointerId of Array.from(touch.held.keys())) releaseControl(pointerId);
  }
  touch.element.hidden = !show;
  document.body.classList.toggle('touch', show);
  layOut();
}

function keyboardUsed() {
  if (touch.keyboardSeen) return;
  touch.keyboardSeen = true;
  showTouchControls();
}

for (const control of Array.from(touch.element.querySelectorAll('.control'))) {
  control.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    releaseControl(event.pointerId);
    touch.held.set(event.pointerId, control);
    control.classList.add('pressed');
    keyDown(control.dataset.code, control.dataset.key, 0);
  });
  for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    control.addEventListener(end, (event) => releaseControl(event.pointerId));
  }
  // A long touch opens no menu; taps in quick succession zoom and select nothing.
  control.addEventListener('contextmenu', (event) => event.preventDefault());
  control.addEventListener('dblclick', (event) => event.preventDefault());
}

TouchOnly.addEventListener('change', showTouchControls);
showTouchControls();
