// Keeps one whole version of the game for an offline start. A version is installed only when every
// one of its files has arrived and matches the hash the build wrote here, into a cache of its own;
// the running version keeps answering from its cache until the player taps the page's "new
// version" note, so a start never mixes the files of two versions.
'use strict';
var VERSION = /*@VERSION@*/'';
var FILES = /*@FILES@*/{};
var CACHE = 'roadhold-' + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

// Revalidated with the server, never taken from the browser's own cache unchecked.
function fetchChecked(name) {
  return fetch(name, { cache: 'no-cache' }).then(function (response) {
    if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
    return response.clone().arrayBuffer().then(function (body) { return crypto.subtle.digest('SHA-256', body); }).then(function (digest) {
      if (hex(digest) !== FILES[name]) throw new Error(name + ': not the file of version ' + VERSION + ' (the server is mid-update?)');
      return response;
    });
  });
}

self.addEventListener('install', function (e) {
  var names = Object.keys(FILES);
  e.waitUntil(Promise.all(names.map(fetchChecked)).then(function (responses) {
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(responses.map(function (r, i) { return cache.put(names[i], r); }));
    });
  }).then(function () {
    // The first version takes over at once; a later one waits for the player.
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('message', function (e) {
  if (e.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('roadhold-') === 0 && n !== CACHE; }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, { ignoreSearch: true }).then(function (kept) { return kept || fetch(e.request); });
  }));
});
