// Keeps the site for play without a network: the first visit stores every
// file; later visits are served from the store, and a new version of the
// site (a new cache name, written by the build) replaces the old one.
const CACHE = "bannerroad-@SITE_VERSION@";
const FILES = [@SITE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("bannerroad-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page itself is looked up without its query (the test hooks' options).
  event.respondWith(
    caches.match(request, {ignoreSearch: request.mode === "navigate"}).then((hit) => hit || fetch(request)));
});
