// The control that opens a room, "Graj przez sieć" (after js/page.js in paletki.js): beside
// the picture, at the foot of the keys' help, never over the picture. It
// opens the page anew at the room's link (#room=CODE), which loads the game with online
// play (online.js); the code is drawn here, from 80 random bits.
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

// 80 random bits in 16 letters (online/server/room-code.js, before this file).
function newRoomCode() {
  return roomCodeFromBits(crypto.getRandomValues(new Uint8Array(10)));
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
startControl.style.cssText = 'display: block; margin-top: 0.6em; font: inherit; padding: 4px 10px;';
startControl.addEventListener('click', openRoom);

// Beside the picture, never over it, and never in the black around it or among the touch
// controls: at the foot of the keys' help, while that is shown.
function placeStartControl() {
  const control = startControl;
  const help = document.getElementById('help');
  control.hidden = /^#room=/.test(location.hash) || !help || help.hidden;
  if (!control.hidden && control.parentNode !== help) help.append(control);
}

startControl.hidden = true;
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
