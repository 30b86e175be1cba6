// Keeps the game's files so it starts offline once loaded. The build fills in the list and the
// version (a hash of the files): a new build installs a new cache and drops the old one.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'carpark-' + VERSION;

self.addEventListener('install', (event) => {
  // Past the HTTP cache, which may still hold the files of the build before.
  const requests = ['./', ...FILES].map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('carpark-') && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cache first; what it lacks comes from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
