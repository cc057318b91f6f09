// The page's side of the game's imports (platform/web/PageImports.h), linked into paletki.js.
// The page itself (js/page.js) does the waiting, the text and the end.
mergeInto(LibraryManager.library, {
  // The one import that suspends the game: ASYNCIFY unwinds its stack here and rewinds it
  // when the page calls wakeUp.
  paletki_wait__deps: ['$Asyncify'],
  paletki_wait: function (wakeAt, wakeOnKey) {
    Asyncify.handleSleep(function (wakeUp) {
      Module['paletkiSuspended'](wakeAt, wakeOnKey !== 0, wakeUp);
    });
  },
  paletki_show_picture: function () {
    Module['paletkiShowPicture']();
  },
  paletki_write: function (text, length) {
    Module['paletkiWrite'](UTF8ToString(text, length));
  },
  paletki_ended: function (exitCode) {
    Module['paletkiEnded'](exitCode);
  },
  paletki_clock_parameter: function (buffer, capacity) {
    const clock = Module['paletkiClockParameter'];
    if (typeof clock !== 'string') return -1;
    const length = lengthBytesUTF8(clock);
    if (length < capacity) stringToUTF8(clock, buffer, capacity);
    return length;
  },
  // The recording to play back: its file's name (which 0) in UTF-8, or its bytes (which 1),
  // kept by the page as a string of one character per byte.
  paletki_replay_text: function (which, buffer, capacity) {
    const replay = Module['paletkiReplay'];
    if (!replay) return -1;
    if (which === 0) {
      const length = lengthBytesUTF8(replay.name);
      if (length < capacity) stringToUTF8(replay.name, buffer, capacity);
      return length;
    }
    const bytes = replay.bytes;
    if (bytes.length < capacity) {
      for (let i = 0; i < bytes.length; ++i) HEAPU8[buffer + i] = bytes.charCodeAt(i);
      HEAPU8[buffer + bytes.length] = 0;
    }
    return bytes.length;
  },
  paletki_replay_refused: function (text, length) {
    Module['paletkiReplayRefused'](UTF8ToString(text, length));
  },
  paletki_replay_over: function (gameTime) {
    Module['paletkiReplayOver'](gameTime);
  },
  paletki_keeps_pictures: function () {
    return Module['paletkiKeepsPictures'] ? 1 : 0;
  },
  paletki_picture_kept: function (line, lineLength, picture, pictureLength) {
    Module['paletkiPictureKept'](UTF8ToString(line, lineLength), HEAPU8.slice(picture, picture + pictureLength));
  },
  paletki_time_of_day: function () {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
  },
});
