// The page's side of an online game's imports (online/web/OnlineImports.h), linked into
// paletki.js; the page's online code (online.js) does the work.
mergeInto(LibraryManager.library, {
  paletki_online_open: function (code) {
    Module['paletkiOnlineOpen'](UTF8ToString(code));
  },
  paletki_online_send: function (bytes, length) {
    Module['paletkiOnlineSend'](HEAPU8.slice(bytes, bytes + length));
  },
  paletki_online_status: function (view) {
    Module['paletkiOnlineStatus'](JSON.parse(UTF8ToString(view)));
  },
  paletki_online_timeline_lines: function (text, length) {
    Module['paletkiOnlineTimelineLines'](UTF8ToString(text, length));
  },
  paletki_online_take_in: function () {
    Module['paletkiOnlineTakeIn']();
  },
});
