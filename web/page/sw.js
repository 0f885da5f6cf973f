// The service worker: after one visit the game plays offline. It keeps this
// build's files (the list, each file's SHA-256 and the build id are filled in
// by scripts/build-web.sh) in a cache of its own and answers from it first.
//
// One download: nothing is fetched at install. The worker keeps a copy of what
// the page fetches through it, and once the page's own queue is done (the page
// says "fill") it takes the rest from the browser's HTTP cache, which the
// page's first downloads filled, going to the network only for what is not
// there. No copy whose hash differs from the list is ever kept, so a file
// damaged on its way is fetched again on the next Retry or visit. A new build
// takes the files that did not change from the old cache and fetches only the
// others.
'use strict';
const BUILD = '@BUILD@';
const FILES = new Map([@FILES@]);  // file (relative to the scope) -> SHA-256, hex
const CACHE = 'hiddenten-' + BUILD;
const HASH = 'X-Hiddenten-Sha256';  // the header a kept copy carries its hash in

const scope = () => self.registration.scope;
const fileOf = (url) => {
  const u = new URL(url);
  u.search = '';
  const file = u.href.startsWith(scope()) ? u.href.slice(scope().length) : null;
  return file === '' ? './' : file;
};
const hex = (buffer) => crypto.subtle.digest('SHA-256', buffer)
  .then((d) => Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, '0')).join(''));

// Keeps `response` as the copy of `file` when its bytes are this build's; true if kept.
function keep(cache, file, response) {
  if (!response || !response.ok || !FILES.has(file)) return Promise.resolve(false);
  return response.arrayBuffer().then((bytes) => hex(bytes).then((hash) => {
    if (hash !== FILES.get(file)) return false;
    const headers = { [HASH]: hash, 'Content-Type': response.headers.get('Content-Type') || '' };
    return cache.put(new URL(file, scope()).href, new Response(bytes, { headers })).then(() => true);
  })).catch(() => false);
}

// Whether the cache holds this build's copy of `file`.
function holds(cache, file) {
  return cache.match(new URL(file, scope()).href)
    .then((hit) => !!hit && hit.headers.get(HASH) === FILES.get(file));
}

self.addEventListener('install', (event) => {
  // The files an earlier build kept that this one has unchanged are taken over.
  event.waitUntil(caches.open(CACHE).then((cache) => caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith('hiddenten-') && n !== CACHE).map((n) => caches.open(n).then((old) =>
      old.keys().then((requests) => Promise.all(requests.map((request) => old.match(request).then((hit) => {
        const file = fileOf(request.url);
        return hit && hit.headers.get(HASH) === FILES.get(file) ? cache.put(request, hit) : null;
      }))))))))).then(() => self.skipWaiting()));
});

// A build that replaces another fetches what changed at once: the page's
// queue is played from the old cache and may be over already.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => {
    const old = names.filter((n) => n.startsWith('hiddenten-') && n !== CACHE);
    return Promise.all(old.map((n) => caches.delete(n)))
      .then(() => self.clients.claim())
      .then(() => (old.length ? fill() : null));
  }));
});

// The files not kept yet, one after another (the page's own downloads are
// over): first from the HTTP cache, then, if that copy is missing or
// differs, from the network.
let filling = null;
function fill() {
  if (filling) return filling;
  filling = caches.open(CACHE).then((cache) => Array.from(FILES.keys()).reduce((before, file) => before
    .then(() => holds(cache, file))
    .then((there) => there || fetch(new URL(file, scope()).href, { cache: 'force-cache' })
      .then((r) => keep(cache, file, r), () => false)
      .then((kept) => kept || fetch(new URL(file, scope()).href, { cache: 'reload' })
        .then((r) => keep(cache, file, r), () => false))), Promise.resolve()))
    .finally(() => { filling = null; });
  return filling;
}
self.addEventListener('message', (event) => {
  if (event.data === 'fill') event.waitUntil(fill());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Any address of the page (with a query or not) is the page.
  const file = request.mode === 'navigate' ? './' : fileOf(request.url);
  // The page's Retry asks past every cache (cache: 'reload'): the network first.
  const fresh = request.cache === 'reload' || request.cache === 'no-store';
  event.respondWith(caches.open(CACHE).then((cache) => {
    const kept = () => (FILES.has(file) ? cache.match(new URL(file, scope()).href) : cache.match(request, { ignoreVary: true }));
    const network = () => fetch(request).then((response) => {
      // A copy for offline play, checked against the list, while the page reads the other.
      if (FILES.has(file) && response.ok) event.waitUntil(keep(cache, file, response.clone()));
      return response;
    });
    if (fresh) return network().catch((e) => kept().then((hit) => hit || Promise.reject(e)));
    return kept().then((hit) => hit || network());
  }));
});
