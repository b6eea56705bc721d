// The page's service worker: keeps the bundle in a cache named after this build, serves it from
// there (so the game starts offline), and drops the caches of earlier builds once this one is in
// charge. The build writes the version and the file list (web/page/finish-page.mjs).
const version = '@SKY_BUNDLE_VERSION@';
const bundle = @SKY_BUNDLE_FILES@;
const cacheName = 'skyguard-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(bundle)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('skyguard-') && n !== cacheName)
                                         .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself is asked for by its folder's address as well as by index.html.
  const key = request.mode === 'navigate' ? new URL('./', self.location).href : request;
  event.respondWith(
    caches.open(cacheName)
      .then((cache) => cache.match(key, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
