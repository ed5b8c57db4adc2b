// The offline copy of the game. Each build's files are one cache, named after the build,
// filled whole or not at all when this worker installs; a page is answered only from the
// cache of the worker that controls it, so it never mixes files of two builds. A new build
// waits until no page of the old one is open, then takes over and drops the old cache.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'carservice-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('carservice-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
