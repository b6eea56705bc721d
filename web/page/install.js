// Makes the page installable and playable offline: registers the service worker (sw.js), which
// keeps the bundle in a cache of its own. Where service workers are not offered (an address
// that is not https or localhost) the game still plays, online only.
(function () {
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Skyguard: the offline copy is not available (' + (error && error.message || error) + ')');
    });
  });
})();
