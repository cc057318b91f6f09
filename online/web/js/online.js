// Online play on the page (after online-start.js in paletki-online.js, the build that a
// room's link, #room=CODE, loads): the room's link with a copy button, the connection to
// the relay at `online` beside the page (wss:// under https), opened again after a loss,
// and the notices, in a band below the picture, never over it. The game itself
// (online/web/OnlinePage.cpp) decides everything else.
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

const online = {
  code: null,       // the room, when the page plays online
  socket: null,
  lostAt: 0,        // when the connection was lost, while it is
  retry: 0,
  status: null,
  panel: null,
  over: false,
  sent: {messages: 0, bytes: 0},  // what this page sent the relay (the figures count it)
};

const ReconnectMs = 15000;
const Phase = ['Connecting', 'WaitingForGuest', 'Starting', 'Playing', 'Ended'];
const EndTexts = {
  1: ['Drugi gracz wyszedł z gry.', 'Wyszedłeś z gry.'],
  2: ['Drugi gracz nie wrócił w ciągu 15 sekund.', 'Połączenie z serwerem gry było zerwane zbyt długo.'],
  3: ['Obraz u obu graczy się rozjechał i gra została przerwana (to nie powinno się zdarzyć).'],
  4: ['Drugi gracz wysłał błędne dane i pokój został zamknięty.', 'Serwer odrzucił dane tej strony i zamknął pokój.'],
  5: ['Gra zakończona.'],
  6: ['Nie ma takiego pokoju: mógł się już zakończyć.'],
  7: ['Serwer gry ma inną wersję: odśwież stronę.'],
  8: ['Serwer gry jest pełny: spróbuj później.'],
  9: ['Serwer gry został zamknięty.'],
  10: ['Pokój istniał zbyt długo i został zamknięty.'],
  11: ['Pokój o tym kodzie już istnieje: otwórz nowy.'],
};

function roomFromAddress() {
  const match = /^#room=([a-z0-9]{16})$/.exec(location.hash);
  if (!match || match[1].split("").some((c) => RoomLetters.indexOf(c) < 0)) return null;
  return match[1];
}

function remembered(code) {
  try {
    return JSON.parse(sessionStorage.getItem('paletki-room-' + code) || '{}');
  } catch (error) {
    return {};
  }
}

function playAlone() {
  if (online.code) sessionStorage.removeItem('paletki-room-' + online.code);
  history.replaceState(null, '', location.pathname + location.search);
  location.reload();
}

function element(tag, attributes, text) {
  const made = document.createElement(tag);
  for (const name of Object.keys(attributes || {})) made.setAttribute(name, attributes[name]);
  if (text) made.textContent = text;
  return made;
}

// The band below the picture.
function buildPanel() {
  const style = element('style');
  style.textContent =
    '#online { position: absolute; left: 0; right: 0; bottom: 0; min-height: 44px; display: flex; ' +
    'flex-wrap: wrap; align-items: center; justify-content: center; gap: 6px 12px; padding: 4px 8px; ' +
    'box-sizing: border-box; color: #ddd; font: 15px/1.3 sans-serif; background: #000; }' +
    '#online button, #online input { font: inherit; padding: 3px 10px; }' +
    '#online input { width: 22em; max-width: 60vw; background: #111; color: #fff; border: 1px solid #555; }' +
    '#online [hidden] { display: none; }' +
    'body.online #picture { bottom: var(--online-band, 52px); }' +
    'body[data-online-phase="Ended"] #screen { opacity: 0.35; }';
  document.head.append(style);
  const panel = element('div', {id: 'online', role: 'status'});
  panel.append(
    element('span', {id: 'online-text'}),
    element('input', {id: 'online-link', readonly: '', hidden: '', 'aria-label': 'Link do pokoju'}),
    element('button', {id: 'online-copy', type: 'button', hidden: ''}, 'Kopiuj link'),
    element('span', {id: 'online-delay', hidden: ''}),
    element('button', {id: 'online-leave', type: 'button', hidden: ''}, 'Wyjdź z pokoju'),
    element('button', {id: 'online-alone', type: 'button', hidden: ''}, 'Zagraj sam'),
    element('button', {id: 'online-new', type: 'button', hidden: ''}, 'Nowy pokój'));
  page.stage.append(panel);
  online.panel = panel;
  panel.querySelector('#online-new').addEventListener('click', openRoom);
  panel.querySelector('#online-alone').addEventListener('click', playAlone);
  panel.querySelector('#online-copy').addEventListener('click', copyLink);
  panel.querySelector('#online-leave').addEventListener('click', () => _paletki_online_leave());
  // Clicks on the panel's buttons must leave the keys to the game.
  panel.addEventListener('mouseup', () => document.activeElement && document.activeElement.blur());
}

function copyLink() {
  const link = online.panel.querySelector('#online-link');
  const done = () => { online.panel.querySelector('#online-copy').textContent = 'Skopiowano'; };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link.value).then(done, () => { link.select(); document.execCommand('copy'); done(); });
  } else {
    link.select();
    document.execCommand('copy');
    done();
  }
}

function show(id, visible, text) {
  const item = online.panel.querySelector('#' + id);
  item.hidden = !visible;
  if (text !== undefined) item.textContent = text;
}

// What the game says of the room (online/web/OnlinePage.cpp, StatusChanged).
Module['paletkiOnlineStatus'] = function (fields, token) {
  const phase = Phase[fields[0]];
  const role = fields[1];
  const delay = fields[2];
  const peerLost = fields[3] !== 0;
  const connectionLost = fields[4] !== 0;
  const waitingForPeer = fields[5] !== 0;
  const catchingUp = fields[6] !== 0;
  const endReason = fields[7];
  const endSide = fields[8];
  online.status = {phase, role, delay, peerLost, connectionLost, waitingForPeer, catchingUp, endReason, endSide};
  document.body.dataset.onlinePhase = phase;
  document.body.dataset.onlineWaiting = waitingForPeer ? 'yes' : 'no';
  document.body.dataset.onlinePeerLost = peerLost ? 'yes' : 'no';
  document.body.dataset.onlineConnection = connectionLost ? 'lost' : 'up';
  if (connectionLost) online.everLost = true;
  if (role >= 0) document.body.dataset.onlineRole = ['right', 'left', 'watcher'][role];
  if (role === 0 || role === 1) remember(online.code, {token});
  let text;
  if (phase === 'Ended') {
    const texts = EndTexts[endReason] || ['Pokój został zamknięty.'];
    // A connection that stayed lost without naming a side is this machine's own: it gave up
    // on the relay (before the relay said which side it plays, if it never did).
    const ownConnection = endReason === 2 && endSide === 255;
    text = texts[(ownConnection || endSide === role) && texts.length > 1 ? 1 : 0];
    document.body.dataset.onlineEnded = String(endReason);
    if (online.socket) online.socket.close();
    online.over = true;
  } else if (connectionLost) {
    text = 'Utracono połączenie z serwerem gry. Łączę ponownie…';
  } else if (peerLost) {
    text = 'Drugi gracz stracił połączenie. Czekam na niego (do 15 sekund)…';
  } else if (phase === 'Connecting') {
    text = 'Łączę z serwerem gry…';
  } else if (phase === 'WaitingForGuest') {
    text = 'Pokój otwarty. Wyślij ten link drugiemu graczowi:';
  } else if (phase === 'Starting') {
    text = role === 0 ? 'Drugi gracz dołączył. Zaczynamy…' : 'Dołączono do pokoju. Czekam na start…';
  } else if (catchingUp) {
    text = 'Nadrabiam grę…';
  } else if (waitingForPeer) {
    text = 'Czekam na drugiego gracza…';
  } else {
    text = role === 0 ? 'Grasz prawą paletką (strzałki albo w i s) i wybierasz w menu.'
      : role === 1 ? 'Grasz lewą paletką (w i s albo strzałki).' : 'Oglądasz grę.';
  }
  show('online-text', true, text);
  const linkShown = phase !== 'Ended' && role === 0 && (phase === 'WaitingForGuest' || phase === 'Connecting');
  show('online-link', linkShown);
  show('online-copy', linkShown);
  show('online-delay', delay > 0 && phase !== 'Ended', 'Opóźnienie klawiszy: ' + delay + ' ms');
  show('online-leave', phase !== 'Ended' && role >= 0);
  show('online-alone', phase === 'Ended');
  show('online-new', phase === 'Ended');
};

// The connection to the relay, and again after a loss, for as long as a seat is kept.
function connect() {
  const address = new URL('online?room=' + online.code, location.href);
  address.protocol = address.protocol === 'https:' ? 'wss:' : 'ws:';
  address.hash = '';
  const socket = new WebSocket(address.href);
  socket.binaryType = 'arraybuffer';
  online.socket = socket;
  socket.onopen = () => {
    online.lostAt = 0;
    online.retry = 0;
    _paletki_online_connected();
    wakeGame();
  };
  socket.onmessage = (event) => {
    if (!(event.data instanceof ArrayBuffer) || event.data.byteLength > 2048) return;
    HEAPU8.set(new Uint8Array(event.data), _paletki_online_buffer());
    _paletki_online_receive(event.data.byteLength);
    wakeGame();
  };
  socket.onclose = () => {
    if (online.socket !== socket) return;
    online.socket = null;
    if (online.over) return;
    _paletki_online_disconnected();
    if (!online.lostAt) online.lostAt = performance.now();
    if (performance.now() - online.lostAt > ReconnectMs) {
      _paletki_online_gave_up();
      wakeGame();
      return;
    }
    online.retry = Math.min(online.retry ? online.retry * 2 : 250, 2000);
    setTimeout(connect, online.retry);
    wakeGame();
  };
}

// A message or a connection change: the game looks at it at once.
function wakeGame() {
  if (page.wakeUp) resume();
}

Module['paletkiOnlineOpen'] = function (code) {
  online.code = code;
  const link = new URL(location.href);
  link.hash = 'room=' + code;
  online.panel.querySelector('#online-link').value = link.href;
  connect();
};

Module['paletkiOnlineSend'] = function (bytes) {
  if (!online.socket || online.socket.readyState !== WebSocket.OPEN) return;
  online.socket.send(bytes);
  ++online.sent.messages;
  online.sent.bytes += bytes.length;
};

// A game over in a room leaves the room: "Zagraj jeszcze raz" starts a local game.
const localEnded = Module['paletkiEnded'];
Module['paletkiEnded'] = function (exitCode) {
  if (online.code) {
    sessionStorage.removeItem('paletki-room-' + online.code);
    history.replaceState(null, '', location.pathname + location.search);
  }
  localEnded(exitCode);
};

buildPanel();
{
  const code = roomFromAddress();
  if (code) {
    const seat = remembered(code);
    const args = seat.token ? ['join', code, seat.token] : seat.create ? ['create', code] : ['join', code];
    Module['arguments'] = args;
    online.code = code;
    document.body.classList.add('online');
  }
}
// Closing the tab or going to another address leaves the room: the relay is told at once
// (and the other player with it), not after the 15 s a lost seat is kept. The room's own
// page loaded again comes back to its seat instead.
{
  let reloaded = false;
  window.addEventListener('pageswap', (event) => {
    reloaded = Boolean(event.activation) && event.activation.navigationType === 'reload' &&
      roomFromAddress() === online.code;
  });
  window.addEventListener('pagehide', () => {
    if (reloaded || !online.code || online.over || !page.ready) return;
    _paletki_online_leave();
  });
}
