// Online play on the page (after online-start.js in paletki-online.js, the build that a
// room's link, #room=CODE, loads): the room's link with a copy button, the connection to
// the relay at `online` beside the page (wss:// under https), opened again after a loss,
// and the band below the picture, never over it, that shows what the game says of the
// room. The game itself (online/web/OnlinePage.cpp, online/Notices.cpp) decides what is
// said and offered; nothing here knows the room's phases or words.
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

const online = {
  code: null,       // the room, when the page plays online
  socket: null,
  lostAt: 0,        // when the connection was lost, while it is
  retry: 0,
  view: null,       // the game's view of the room (online::PageView)
  panel: null,
  over: false,
  // What arrived and the game has not taken yet, in order: the game takes no more while it
  // holds enough of the other side's keys (a room's timeline replayed), so that it holds
  // no more than it needs; the messages wait here as they came, in their own small form.
  arrived: [],
  arrivedBytes: 0,
  sent: {messages: 0, bytes: 0},  // what this page sent the relay (the figures count it)
  // The room's timeline as a runner script, in the pieces the game wrote: the page's
  // recording (kept here, out of the game's memory).
  timeline: [],
};

// Far more than a room's whole timeline: a relay that sends more is broken.
const MaxArrivedBytes = 16 << 20;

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
    'body.online #stage { --foot: var(--online-band, 52px); }' +
    'body[data-online-phase="Ended"] #screen { opacity: 0.35; }';
  document.head.append(style);
  const panel = element('div', {id: 'online', role: 'status'});
  panel.append(
    element('span', {id: 'online-text'}),
    element('input', {id: 'online-link', readonly: '', hidden: '', 'aria-label': 'Link do pokoju'}),
    element('button', {id: 'online-copy', type: 'button', hidden: ''}, 'Kopiuj link'),
    element('span', {id: 'online-delay', hidden: ''}),
    element('button', {id: 'online-leave', type: 'button', hidden: ''}, 'Wyjdź z pokoju'),
    element('button', {id: 'online-alone', type: 'button', hidden: ''}),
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

// What the game says of the room (online/web/OnlinePage.cpp, StatusChanged): its texts
// and what to offer, all decided there (online/Notices.cpp).
Module['paletkiOnlineStatus'] = function (view) {
  const before = online.view;
  online.view = view;
  document.body.dataset.onlinePhase = view.phase;
  document.body.dataset.onlineWaiting = view.waiting ? 'yes' : 'no';
  document.body.dataset.onlinePeerLost = view.peerLost ? 'yes' : 'no';
  document.body.dataset.onlineConnection = view.connectionLost ? 'lost' : 'up';
  if (view.role) document.body.dataset.onlineRole = view.role;
  if (view.seated) remember(online.code, {token: view.token});
  if (view.ended) {
    document.body.dataset.onlineEnded = String(view.ended);
    if (!before || !before.ended) console.warn('paletki: the room ended: ' + view.reason);
    if (online.socket) online.socket.close();
    online.over = true;
  }
  if (!view.keysHelp && !help.element.hidden) {
    // Only someone who plays is shown the keys (not remembered as seen: it was not).
    help.element.hidden = true;
    document.body.classList.remove('help');
    layOut();
  }
  show('online-text', true, view.notice);
  show('online-link', view.link);
  show('online-copy', view.link);
  show('online-delay', view.delay !== '', view.delay);
  show('online-leave', view.leave);
  show('online-alone', view.playAlone !== '', view.playAlone);
  show('online-new', view.newRoom);
};

// What arrived, handed to the game in order for as long as it takes more.
function takeIn() {
  while (online.arrived.length > 0) {
    const next = online.arrived[0];
    if (next.message && !_paletki_online_ready()) return;
    online.arrived.shift();
    if (next.message) {
      online.arrivedBytes -= next.message.byteLength;
      HEAPU8.set(new Uint8Array(next.message), _paletki_online_buffer());
      _paletki_online_receive(next.message.byteLength);
    } else {
      next.change();
    }
  }
}

function arrive(item) {
  online.arrived.push(item);
  takeIn();
  wakeGame();
}

Module['paletkiOnlineTimelineLines'] = (text) => {
  online.timeline.push(text);
  // Now and then in one piece again, so that the pieces stay few.
  if (online.timeline.length >= 256) online.timeline = [online.timeline.join('')];
};
Module['paletkiOnlineTimeline'] = () => online.timeline.join('');
Module['paletkiRecordingText'] = Module['paletkiOnlineTimeline'];

// The game asks for what the page held back (online/web/OnlinePage.cpp, TakeIn).
Module['paletkiOnlineTakeIn'] = takeIn;

// The connection to the relay, and again after a loss, for as long as a seat is kept (the
// game's times: online/Session.h).
function connect() {
  const address = new URL('online?room=' + online.code, location.href);
  address.protocol = address.protocol === 'https:' ? 'wss:' : 'ws:';
  address.hash = '';
  const socket = new WebSocket(address.href);
  socket.binaryType = 'arraybuffer';
  online.socket = socket;
  socket.onopen = () => arrive({change: () => {
    online.lostAt = 0;
    online.retry = 0;
    _paletki_online_connected();
  }});
  socket.onmessage = (event) => {
    if (!(event.data instanceof ArrayBuffer) || event.data.byteLength > 2048 || online.over) return;
    online.arrivedBytes += event.data.byteLength;
    if (online.arrivedBytes > MaxArrivedBytes) {
      online.arrived = [];
      online.arrivedBytes = 0;
      _paletki_online_overrun();
      wakeGame();
      return;
    }
    arrive({message: event.data});
  };
  socket.onclose = () => {
    if (online.socket !== socket) return;
    online.socket = null;
    arrive({change: lost});
  };
}

// The connection closed (after everything that came on it was taken in).
function lost() {
  if (online.over) return;
  _paletki_online_disconnected();
  if (!online.lostAt) online.lostAt = performance.now();
  if (performance.now() - online.lostAt > online.view.seatKeptMs) {
    _paletki_online_gave_up();
    return;
  }
  online.retry = Math.min(online.retry ? online.retry * 2 : online.view.firstRetryMs, online.view.longestRetryMs);
  setTimeout(connect, online.retry);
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
    const args = seat.token ? ['join', code, seat.token] : seat.create ? ['create', code]
      : seat.paired ? ['join', code, 'paired'] : ['join', code];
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
