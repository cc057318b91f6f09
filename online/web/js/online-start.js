// The control that opens a room, "Graj przez sieć" (after js/page.js in paletki.js): one of
// the page's own controls on every visit, beside the recording's controls in the stage's
// corner (shown as they are, while a mouse moves or after a touch on the picture), and on a
// touch screen always shown, a finger's size, in the page's row beside the picture, never
// over it; also at the foot of the keys' help and in the notice at the game's end. It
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

function startControl(id) {
  const control = document.createElement('button');
  control.id = id;
  control.type = 'button';
  control.tabIndex = -1;
  control.textContent = 'Graj przez sieć';
  control.addEventListener('click', openRoom);
  // No focus: every key is the game's.
  control.addEventListener('mousedown', (event) => event.preventDefault());
  return control;
}

const startControls = {
  page: startControl('online-start'),
  help: startControl('help-online-start'),
};
startControls.help.style.cssText = 'display: block; margin-top: 0.6em; font: inherit; padding: 4px 10px;';
page.endButtons.push({id: 'ended-online-start', text: 'Graj przez sieć', action: openRoom});

// The page's control goes where the page's own controls are: on a touch screen the row
// beside the picture, elsewhere the recording's corner. Inside a room there is none (the
// room's band has "Nowy pokój" at its end).
function placeStartControls() {
  const inRoom = /^#room=/.test(location.hash);
  const touchScreen = document.body.classList.contains('touch');
  const control = startControls.page;
  control.hidden = inRoom;
  startControls.help.hidden = inRoom;
  const row = document.getElementById('page-row');
  const corner = document.getElementById('recording');
  if (touchScreen && control.parentNode !== row) {
    row.prepend(control);
  } else if (!touchScreen && control.parentNode !== corner) {
    corner.insertBefore(control, document.getElementById('recording-status'));
  }
  const keysHelp = document.querySelector('#help .keys-help');
  if (startControls.help.parentNode !== keysHelp) keysHelp.append(startControls.help);
  // "Graj z kimkolwiek" (js/online-anyone.js, the game alone's build) beside it in the
  // corner; on a touch screen, whose row beside the picture has no room for a second, in the
  // keys' help.
  const anyone = startControls.anyone;
  const beside = touchScreen ? startControls.help : control;
  if (anyone && beside.nextSibling !== anyone) beside.after(anyone);
  layOut();
}

placeStartControls();
// The touch controls coming or going move it.
new MutationObserver(placeStartControls).observe(document.body, {attributes: true, attributeFilter: ['class']});
// Coming to a room's link, or leaving it, loads the other build of the game.
{
  const roomAtLoad = /^#room=/.test(location.hash) ? location.hash : '';
  window.addEventListener('hashchange', () => {
    if ((/^#room=/.test(location.hash) ? location.hash : '') !== roomAtLoad) location.reload();
  });
}
