// The control that opens a room, "Graj przez sieć" (after js/page.js in paletki.js): beside
// the picture, in the page's margin where there is room for it, never over the picture. It
// opens the page anew at the room's link (#room=CODE), which loads the game with online
// play (online.js); the code is drawn here, from 80 random bits.
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

const RoomLetters = 'abcdefghijkmnpqrstuvwxyz23456789';

// 80 random bits in 16 letters, 5 bits each, lowest first (as online/Protocol.cpp reads them).
function newRoomCode() {
  const bits = crypto.getRandomValues(new Uint8Array(10));
  let code = '';
  for (let i = 0; i < 16; ++i) {
    const at = i * 5;
    const pair = bits[at >> 3] | ((at >> 3) + 1 < bits.length ? bits[(at >> 3) + 1] << 8 : 0);
    code += RoomLetters[(pair >> (at & 7)) & 31];
  }
  return code;
}

function remember(code, what) {
  try {
    sessionStorage.setItem('paletki-room-' + code, JSON.stringify(what));
  } catch (error) {
    // Without storage a reloaded page joins as a watcher: nothing breaks.
  }
}

function openRoom() {
  const code = newRoomCode();
  remember(code, {create: true});
  location.hash = 'room=' + code;
  location.reload();
}

const startControl = document.createElement('button');
startControl.id = 'online-start';
startControl.type = 'button';
startControl.textContent = 'Graj przez sieć';
startControl.style.cssText = 'position: absolute; right: 8px; font: 15px sans-serif; padding: 6px 4px;';
startControl.addEventListener('click', openRoom);

// Beside the picture, never over it: at the foot of the keys' help while that is shown;
// else in the margin below the picture when that holds the control, or standing upright in
// the margin on its right; with no margin wide enough, not shown.
function placeStartControl() {
  const control = startControl;
  control.hidden = /^#room=/.test(location.hash);
  if (control.hidden) return;
  const help = document.getElementById('help');
  control.style.writingMode = '';
  control.style.bottom = '';
  control.style.top = '';
  if (help && !help.hidden) {
    if (control.parentNode !== help) help.append(control);
    control.style.position = 'static';
    return;
  }
  if (control.parentNode !== page.stage) page.stage.append(control);
  control.style.position = 'absolute';
  const picture = page.canvas.getBoundingClientRect();
  const stage = page.stage.getBoundingClientRect();
  let box = control.getBoundingClientRect();
  if (stage.bottom - picture.bottom >= box.height + 8) {
    control.style.bottom = Math.max(4, (stage.bottom - picture.bottom - box.height) / 2) + 'px';
    return;
  }
  control.style.writingMode = 'vertical-rl';
  box = control.getBoundingClientRect();
  control.style.right = Math.max(4, (stage.right - picture.right - box.width) / 2) + 'px';
  control.style.top = (picture.top + picture.height / 2 - box.height / 2 - stage.top) + 'px';
  control.hidden = stage.right - picture.right < box.width + 8;
}

page.stage.append(startControl);
window.addEventListener('resize', () => requestAnimationFrame(placeStartControl));
// The help going away (or the touch controls coming) changes the room beside the picture.
new MutationObserver(() => requestAnimationFrame(placeStartControl))
  .observe(document.body, {attributes: true, attributeFilter: ['class']});
{
  const readyBefore = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = () => {
    readyBefore();
    requestAnimationFrame(placeStartControl);
  };
}
// Coming to a room's link, or leaving it, loads the other build of the game.
{
  const roomAtLoad = /^#room=/.test(location.hash) ? location.hash : '';
  window.addEventListener('hashchange', () => {
    if ((/^#room=/.test(location.hash) ? location.hash : '') !== roomAtLoad) location.reload();
  });
}
