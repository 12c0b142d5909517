// The game's files kept in the browser, so that it starts and plays with no network. Every
// file of one build is in one cache named after that build; the build's files are fetched
// whole and checked against their digests before the cache is used, so that the files of
// two builds are never mixed. A new build waits beside the old one until the game is next
// started, and takes over then; the old cache goes with it.
"use strict";

const BUILD = "@BUILD@";
const CACHE = "glissade-" + BUILD;
// Each file of the site and the SHA-256 digest of this build's copy.
const FILES = @FILES@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(file) {
  // The browser's copy serves when the server says it is still the same (the page has
  // just fetched most of these): the digest tells.
  const response = await fetch(new Request(file, { cache: "no-cache" }));
  if (!response.ok)
    throw new Error(`${file}: the server answered ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", bytes)) !== FILES[file])
    throw new Error(`${file} is not this build's (a newer build is being served)`);
  const headers = new Headers(response.headers);
  return new Response(bytes, { status: 200, headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(Object.keys(FILES).map(fetchChecked));
      const cache = await caches.open(CACHE);
      await Promise.all(Object.keys(FILES).map((file, i) => cache.put(file, responses[i])));
    } catch (error) {
      // Half a build is no use: the next visit tries again.
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("glissade-") && name !== CACHE)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over")
    self.skipWaiting();
  else if (event.data === "build" && event.ports[0])
    event.ports[0].postMessage(BUILD);
});

// What a start answers while the new build takes over: it asks for the page again once the
// new build's worker is the one in charge, which then answers with its own.
const TAKING_OVER = `<!doctype html>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<title>Glissade</title>
<script>
  (async function() {
    for (let tries = 0; tries < 200; tries++) {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || (!registration.waiting && registration.active &&
                            registration.active.state === "activated"))
        break;
      await new Promise((done) => setTimeout(done, 25));
    }
    location.reload();
  })();
</script>`;

async function answer(request, file) {
  // The game started again with a new build waiting, and no other window of it open: the
  // new build takes over, and the page is asked for again, from it.
  const waiting = self.registration.waiting;
  if (request.mode === "navigate" && waiting) {
    const windows = await self.clients.matchAll({ type: "window" });
    if (windows.length <= 1) {
      waiting.postMessage("take-over");
      return new Response(TAKING_OVER, {
        headers: { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" },
      });
    }
  }
  const kept = await caches.open(CACHE).then((cache) => cache.match(file));
  return kept || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET")
    return;  // the statistics posts go to the network as they are
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  let file = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" || file === "")
    file = "index.html";
  if (!Object.prototype.hasOwnProperty.call(FILES, file))
    return;
  event.respondWith(answer(request, file));
});
