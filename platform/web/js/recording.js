// Recordings on the page (after js/page.js in paletki.js). The running game's timeline is
// kept by the game as a script; the small control in the page's corner, Ctrl+S, or the
// notice at the game's end save it as paletki-YYYYMMDD-HHMMSS.script. A recording chosen with the
// control, or dropped on the page, is played back on the canvas: the page starts afresh
// with it (kept for that one start in the tab's session storage). Nothing names a
// recording in the page's address: a recording comes from the person's own files.
'use strict';
// Emscripten's minifier reads this file: it knows no syntax newer than ES2019 (no ?. or ??).

const recording = {
  controls: document.getElementById('recording'),
  status: document.getElementById('recording-status'),
  file: document.getElementById('recording-file'),
  startedAt: new Date(),
  timer: 0,
};

const ReplayKey = 'paletki-replay';
// More than hours of play, and less than what a tab's session storage holds.
const MostReplayBytes = 4 << 20;

function twoDigits(value) {
  return (value < 10 ? '0' : '') + value;
}

function recordingFileName(date) {
  return 'paletki-' + date.getFullYear() + twoDigits(date.getMonth() + 1) + twoDigits(date.getDate()) + '-' +
    twoDigits(date.getHours()) + twoDigits(date.getMinutes()) + twoDigits(date.getSeconds()) + '.script';
}

// The game's recording so far (a script: plain ASCII).
function recordingText() {
  if (!page.ready) return '';
  // A build that keeps its recording on the page's side gives it from there.
  if (Module['paletkiRecordingText']) return Module['paletkiRecordingText']();
  return UTF8ToString(_paletki_recording(), _paletki_recording_length());
}

function saveRecording() {
  const text = recordingText();
  if (!text || page.replaying) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
  link.download = recordingFileName(recording.startedAt);
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function cannotPlay(title, detail) {
  showNotice(title, detail, [{id: 'dismiss', text: 'Wróć do gry', action: () => {
    page.notice.hidden = true;
  }}]);
}

// Starts the page afresh with this file's recording to play back, its bytes as they are.
function playRecording(file) {
  if (!file) return;
  if (file.size > MostReplayBytes) {
    cannotPlay('Nagranie jest za duże, by odtworzyć je na stronie.',
               file.name + ': ' + file.size + ' bajtów (najwyżej ' + MostReplayBytes + '); odtwarza je paletki-script.');
    return;
  }
  file.arrayBuffer().then((buffer) => {
    const bytes = new Uint8Array(buffer);
    let text = '';
    for (let at = 0; at < bytes.length; at += 8192) text += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    try {
      sessionStorage.setItem(ReplayKey, JSON.stringify({name: file.name, bytes: text}));
    } catch (error) {
      cannotPlay('Przeglądarka nie pozwala odtworzyć nagrania.', String(error));
      return;
    }
    location.reload();
  }, (error) => cannotPlay('Nie udało się przeczytać nagrania.', String(error)));
}

// The recording this start of the page plays back, if the page was started for one.
function takeReplay() {
  let kept = null;
  try {
    kept = sessionStorage.getItem(ReplayKey);
    sessionStorage.removeItem(ReplayKey);
  } catch (error) {
    return;
  }
  if (kept === null) return;
  let replay = null;
  try {
    replay = JSON.parse(kept);
  } catch (error) {
    return;
  }
  if (!replay || typeof replay.name !== 'string' || typeof replay.bytes !== 'string') return;
  Module['paletkiReplay'] = replay;
  page.replaying = true;
  // A new build waits until the replay is over.
  page.keysTaken = true;
  document.body.dataset.replay = 'playing';
  recording.status.textContent = 'Odtwarzanie: ' + replay.name + ' (Esc kończy)';
  revealRecordingControls();
}

Module['paletkiReplayRefused'] = function (message) {
  page.over = true;
  setState('failed');
  document.body.dataset.replay = 'refused';
  recording.status.textContent = '';
  showNotice('Tego nagrania nie da się odtworzyć.', message, 'Zagraj');
};

Module['paletkiReplayOver'] = function (gameTime) {
  document.body.dataset.replay = 'over';
  recording.status.textContent = 'Koniec nagrania po ' + (gameTime / 1000).toFixed(1) + ' s gry (Esc kończy)';
  revealRecordingControls();
};

// The controls, in the stage's top left corner: shown while a mouse moves over the page or
// after a touch on the picture, and a few seconds after, as the scaling's choice is; at the
// start and the end of a replay too. They take no keyboard focus: every key is the game's.
function revealRecordingControls() {
  recording.controls.hidden = false;
  clearTimeout(recording.timer);
  recording.timer = setTimeout(() => {
    recording.controls.hidden = true;
  }, 3000);
}

page.stage.addEventListener('pointermove', (event) => {
  if (event.pointerType === 'mouse') revealRecordingControls();
});
page.area.addEventListener('pointerdown', revealRecordingControls);
document.getElementById('save-recording').addEventListener('click', saveRecording);
document.getElementById('choose-recording').addEventListener('click', () => recording.file.click());
recording.file.addEventListener('change', () => playRecording(recording.file.files[0]));
for (const button of recording.controls.querySelectorAll('button')) {
  button.addEventListener('mousedown', (event) => event.preventDefault());
}
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => {
  event.preventDefault();
  const files = event.dataTransfer && event.dataTransfer.files;
  if (files && files.length > 0) playRecording(files[0]);
});

// For the page's tests (?frames): the hash of every picture painted, and the pictures, as
// paletki --record-frames and --record-pictures write them.
Module['paletkiKeepsPictures'] = new URLSearchParams(location.search).has('frames');
const keptPictures = {frames: '', pieces: []};
Module['paletkiPictureKept'] = function (line, piece) {
  keptPictures.frames += line;
  keptPictures.pieces.push(piece);
};
takeReplay();
