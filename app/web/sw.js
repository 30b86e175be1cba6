// Keeps the game's files so it starts offline once loaded. The build fills in the files with the
// SHA-256 of each and a version made from them: a new build installs a new cache and drops the
// old one.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'carpark-' + VERSION;
const PAGE = 'index.html';  // also kept as the folder's address, which is how it is visited

async function digestOf(response) {
  const bytes = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The page registers this worker once the game is on screen, so the files it fetched are in the
// HTTP cache: they are taken from there, not downloaded again. One that is not this build's (the
// HTTP cache may hold the build before) is fetched past the cache.
async function fetchFile(name) {
  const url = name === PAGE ? './' : name;
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(url, {cache});
    if (response.ok && (await digestOf(response)) === FILES[name])
      return response;
  }
  throw new Error(name + ' is not the file of build ' + VERSION);
}

async function precache() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.keys(FILES).map(async (name) => {
    const response = await fetchFile(name);
    if (name === PAGE)
      await cache.put('./', response.clone());
    await cache.put(name, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache());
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
