// The page's side of the web app: registers the service worker (web/app/sw.js). A new build's
// worker installs in the background and waits; the next time the page starts with one waiting,
// before the game has begun, it is let in and the page loads again, all of the new build. A game
// in progress is never switched under.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  var reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    // Only a page that had a worker reloads: the first visit's page is simply taken over.
    if (reloading) location.reload();
  });
  function letIn(worker) {
    reloading = true;
    worker.postMessage('activate');
  }
  navigator.serviceWorker.register('sw.js').then(
    function (registration) {
      window.ondelleApp = { registration: registration };
      if (registration.waiting && navigator.serviceWorker.controller) {
        letIn(registration.waiting);
        return;
      }
      // Looks for a new build now, rather than whenever the browser would.
      registration.update().catch(function () {});
    },
    function (error) {
      console.warn('ondelle: no offline play (' + error + ')');
    }
  );
})();
