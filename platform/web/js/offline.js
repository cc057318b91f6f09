// The offline copy (after js/page.js in paletki.js): the service worker (service-worker.js
// beside the page) keeps the site's files, so the game starts and plays without a network
// after its first load. Each build's worker keeps them under a name of its own, made from
// their content; a new build's worker takes over as soon as it has them. A page that took
// no key yet then starts again as the new build; one in play finishes as it is, and the next
// start is the new build.
'use strict';

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  const updating = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (updating && !page.keysTaken && !page.over) location.reload();
  });
  // After the page and the game have loaded: the worker's own copy of the files waits.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('no offline copy:', error));
  });
}
