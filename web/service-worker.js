// Keeps a copy of one build of the game so that it opens with no network.
// The build writes its version and files in below; a new build is a new
// worker, which copies its own files and then drops the older copies.
'use strict';

const VERSION = '@VOLLEY_VERSION@';
const CACHE = 'volley-' + VERSION;
// The game's files are asked for with the build's version on the address.
const FILES = @VOLLEY_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('volley-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page and the list of files ask the network first, so that a new build
// is seen as soon as it is served; everything else comes from the copy.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const path = new URL(request.url).pathname;
  const fresh = request.mode === 'navigate' || path.endsWith('/volley-files.json');
  event.respondWith(fresh ? networkFirst(request) : cacheFirst(request));
});

async function networkFirst(request) {
  try {
    return await fetch(request);
  } catch (e) {
    const cached = await caches.match(request.mode === 'navigate' ? 'index.html' : request,
      { ignoreSearch: request.mode === 'navigate' });
    if (cached) return cached;
    throw e;
  }
}

async function cacheFirst(request) {
  return (await caches.match(request)) || fetch(request);
}
