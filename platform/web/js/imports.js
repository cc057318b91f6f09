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
  paletki_time_of_day: function () {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
  },
});
