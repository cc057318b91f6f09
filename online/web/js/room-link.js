// A damaged room link (in the game alone's build only, after js/online-start.js: the page
// loads the online build only for a link whose code is one, platform/web/site/index.html).
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

// A room's link that is none (a letter short or too many, capitals, something after the
// code): the page says so, shows the code it was given and offers the game alone (the
// address without the link, which online-start.js then loads) or a new room, as the desktop
// refuses such a link. The link's text is only shown as text.
{
  const code = location.hash.slice(6);
  if (/^#room=/.test(location.hash) && (code.length !== 16 || [...code].some((c) => RoomLetters.indexOf(c) < 0))) {
    const started = Module['onRuntimeInitialized'];
    Module['onRuntimeInitialized'] = () => {
      started();
      showNotice('Ten link do pokoju jest uszkodzony.',
                 'Kod pokoju to 16 małych liter i cyfr 2–9, a ten link ma „' + code + '”.',
                 [{id: 'link-alone', text: 'Zagraj sam', action: () => { location.hash = ''; }},
                  {id: 'link-room', text: 'Nowy pokój', action: openRoom}]);
    };
  }
}
