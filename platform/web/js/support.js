// What the browser must have (after js/page.js in paletki.js): the game is WebAssembly. A
// browser without it (switched off by a setting or a policy) is told so in Polish, with
// what would help; the runtime's own English complaint and a restart, which cannot help,
// are kept off the page.
'use strict';

if (typeof WebAssembly !== 'object') {
  page.over = true;
  setState('failed');
  showNotice('Ta przeglądarka nie uruchamia WebAssembly, a gra jest w nim napisana.');
  const advice = document.createElement('p');
  advice.textContent = 'Włącz WebAssembly w ustawieniach przeglądarki (albo poproś o to jej administratora) ' +
                       'lub otwórz grę w innej przeglądarce.';
  page.notice.append(advice);
}
