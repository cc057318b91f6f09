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
  anyone: startControl('online-anyone'),
};
startControls.help.style.cssText = 'display: block; margin-top: 0.6em; font: inherit; padding: 4px 10px;';
page.endButtons.push({id: 'ended-online-start', text: 'Graj przez sieć', action: openRoom});

// "Graj z kimkolwiek": a place in the relay's queue (online/server/queue.js, messages in
// online/Protocol.md), at `online?room=queue`, so that a proxy before several relays sends
// every place to the one relay that holds the queue. Paired, the page opens the room's
// link as its creator or its guest; clicked while waiting, it gives the place up.
const queue = {socket: null, since: 0, timer: 0};
const AnyoneText = 'Graj z kimkolwiek';

function queueShows(text, waiting) {
  startControls.anyone.textContent = text;
  document.body.dataset.queue = waiting ? 'waiting' : '';
}

function leaveQueue(text, cancel) {
  const socket = queue.socket;
  queue.socket = null;
  clearInterval(queue.timer);
  if (socket) {
    socket.onclose = null;
    if (cancel && socket.readyState === 1) socket.send(new Uint8Array([2, 10]));
    socket.close();
  }
  queueShows(text ? text + ' · ' + AnyoneText : AnyoneText);
}

function waited() {
  const seconds = Math.floor((performance.now() - queue.since) / 1000);
  queueShows('Czekam na przeciwnika… ' + Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0') +
             ' · Anuluj', true);
}

// What the relay says: Queued (2 bytes); Paired (a code, then 0: open the room, 1: join
// it); Ended (reason 8: full, 12: the place's time ran out).
function fromQueue(event) {
  const bytes = new Uint8Array(event.data instanceof ArrayBuffer ? event.data : 0);
  const code = String.fromCharCode.apply(null, bytes.subarray(2, 18));
  if (bytes[0] === 2 && bytes[1] === 20 && bytes.length === 2) return;
  if (bytes[0] === 2 && bytes[1] === 21 && bytes.length === 19 && bytes[18] < 2 &&
      code.split('').every((c) => RoomLetters.indexOf(c) >= 0)) {
    leaveQueue();
    remember(code, bytes[18] ? {paired: true} : {create: true});
    location.hash = 'room=' + code;
    location.reload();
    return;
  }
  leaveQueue(bytes[2] === 12 ? 'Nikt nie przyszedł w 10 minut' : bytes[2] === 8 ? 'Serwer jest pełny'
    : 'Serwer przerwał czekanie');
}

function playAnyone() {
  if (queue.socket) return leaveQueue('', true);
  const address = new URL('online?room=queue', location.href);
  address.protocol = address.protocol === 'https:' ? 'wss:' : 'ws:';
  const socket = new WebSocket(address.href);
  socket.binaryType = 'arraybuffer';
  queue.socket = socket;
  queue.since = performance.now();
  queue.timer = setInterval(waited, 1000);
  waited();
  socket.onopen = () => socket.send(new Uint8Array([2, 9]));
  socket.onmessage = fromQueue;
  socket.onclose = () => leaveQueue('Brak połączenia z serwerem');
}

startControls.anyone.textContent = AnyoneText;
startControls.anyone.removeEventListener('click', openRoom);
startControls.anyone.addEventListener('click', playAnyone);

// The page's control goes where the page's own controls are: on a touch screen the row
// beside the picture, elsewhere the recording's corner. Inside a room there is none (the
// room's band has "Nowy pokój" at its end).
function placeStartControls() {
  const inRoom = /^#room=/.test(location.hash);
  const touchScreen = document.body.classList.contains('touch');
  const control = startControls.page;
  control.hidden = inRoom;
  startControls.help.hidden = inRoom;
  startControls.anyone.hidden = inRoom;
  const row = document.getElementById('page-row');
  const corner = document.getElementById('recording');
  if (touchScreen && control.parentNode !== row) {
    row.prepend(control);
  } else if (!touchScreen && control.parentNode !== corner) {
    corner.insertBefore(control, document.getElementById('recording-status'));
  }
  if (control.nextSibling !== startControls.anyone) control.after(startControls.anyone);
  const keysHelp = document.querySelector('#help .keys-help');
  if (startControls.help.parentNode !== keysHelp) keysHelp.append(startControls.help);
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
