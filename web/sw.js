// Keeps the game playable offline: every file of the page is answered from the network when it can be and
// stored, and from the store when the network fails.
"use strict";

const CACHE = "zantic";
const FILES = ["./", "index.html", "page.js", "zantic.js", "zantic.wasm", "zantic.data",
               "manifest.webmanifest", "icon.png", "fonts/arial.ttf", "fonts/Marker Felt.ttf"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    }).catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
