// "Graj z kimkolwiek" beside "Graj przez sieć" (after js/online-start.js, in the game
// alone's build only: a room's page has no place in the queue): a place in the relay's
// queue (online/server/queue.js, messages in online/Protocol.md), at `online?room=queue`, so
// that a proxy before several relays sends every place to the one relay that holds the
// queue. Paired, the page opens the room's link as its creator or its guest; clicked while
// waiting, it gives the place up.
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

// In a function of its own: nothing here is called from elsewhere, so the shortened script
// may give all of it short names.
(() => {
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
    queueShows(UTF8ToString(_paletki_queue_wait_notice(Math.floor((performance.now() - queue.since) / 1000))) +
               ' · Anuluj', true);
  }

  // reason: the relay's Ended reason, or -1 when the connection closed.
  function ended(reason) {
    return UTF8ToString(_paletki_queue_end_notice(reason));
  }

  // What the relay says, read by the game's decoder (the desktop's): queued (0); paired,
  // to open the room (1) or join it (2), its code after the message's first two bytes; or
  // ended (16 + the reason).
  function fromQueue(event) {
    const bytes = new Uint8Array(event.data instanceof ArrayBuffer ? event.data : 0);
    HEAPU8.set(bytes.subarray(0, 32), _paletki_queue_buffer());
    const answer = _paletki_queue_answer(bytes.length);
    if (answer === 0) return;
    if (answer === 1 || answer === 2) {
      const code = String.fromCharCode.apply(null, bytes.subarray(2, 18));
      leaveQueue();
      remember(code, answer === 2 ? {paired: true} : {create: true});
      location.hash = 'room=' + code;
      location.reload();
      return;
    }
    leaveQueue(ended(answer - 16));
  }

  function playAnyone() {
    if (queue.socket) return leaveQueue('', true);
    if (!page.ready) return;  // (the notices are the game's)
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
    socket.onclose = () => leaveQueue(ended(-1));
  }

  startControls.anyone = startControl('online-anyone');
  startControls.anyone.textContent = AnyoneText;
  startControls.anyone.removeEventListener('click', openRoom);
  startControls.anyone.addEventListener('click', playAnyone);
  placeStartControls();
})();
