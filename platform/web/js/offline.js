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
  // A first visit: what the page fetches comes from the network, with no worker to keep it.
  // The script (index.html) and the wasm (here: the runtime's one fetch of it) are left in
  // the first visit's cache, which the worker takes them from instead of fetching them again.
  const leftForTheWorker = [];
  if (!updating && 'caches' in window) {
    if (window.paletkiScriptKept) leftForTheWorker.push(window.paletkiScriptKept);
    const firstVisit = 'paletki ' + new URL('./', location.href).href + ' first visit';
    const networkFetch = window.fetch;
    window.fetch = function (resource) {
      const answer = networkFetch.apply(this, arguments);
      if (typeof resource === 'string' && /\.wasm$/.test(resource)) {
        window.fetch = networkFetch;
        // Cloned before the runtime reads it: its handler comes after this one.
        leftForTheWorker.push(answer.then((response) => {
          if (!response.ok) return null;
          const copy = response.clone();
          return caches.open(firstVisit).then((cache) => cache.put(resource, copy));
        }).catch(() => {}));
      }
      return answer;
    };
  }
  // After the page and the game have loaded (on a first visit the page may have loaded
  // before its script came): the worker's own copy of the files waits.
  const register = () => {
    Promise.all(leftForTheWorker)
      .then(() => navigator.serviceWorker.register('service-worker.js'))
      .catch((error) => console.warn('no offline copy:', error));
  };
  if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register);
  }
}
