// The service worker: after one visit the game plays offline. It keeps this
// build's files (the list and the build id are filled in by
// scripts/build-web.sh) in a cache of its own, answers from it first, and a
// new build (a new sw.js) fills a new cache and drops the old ones.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'hiddenten-' + BUILD;

self.addEventListener('install', (event) => {
  // The whole build, fetched anew (not from the browser's HTTP cache): one
  // file missing and this build is not installed at all.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(['./', ...FILES].map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('hiddenten-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    // The page's address with or without a query is the page; what the server
    // varied on (the encoding) was undone by the browser: any copy will do.
    cache.match(request, { ignoreSearch: request.mode === 'navigate', ignoreVary: true })
      .then((hit) => hit || fetch(request))));
});
