// The game's service worker. web/app/stage.mjs writes the two lines below for each build: the
// build's name (a hash of the shell's files) and the shell itself. The shell is cached whole on
// install, under a name of that build, and answered from there only: a page never gets one
// build's script with another's wasm. The previous build's caches go when this one activates,
// which the page asks for only while it starts (web/app/app.js), never under a running game.
const BUILD = '@BUILD@';
const SHELL = '@SHELL@';

const SHELL_CACHE = `ondelle-shell-${BUILD}`;
const RUNTIME_CACHE = `ondelle-runtime-${BUILD}`;
// Music is fetched when a track first plays, kept from then on.
const MEDIA = /\.(ogg|opus|mp3|m4a|wav)$/i;
const base = new URL('./', self.location).href;
const shellUrls = new Set(SHELL.map((file) => new URL(file, base).href));
const page = new URL('index.html', base).href;

self.addEventListener('install', (event) => {
  // Straight from the network (no HTTP cache), so the shell is all of this build.
  event.waitUntil(
    caches.open(SHELL_CACHE).then((cache) => cache.addAll(SHELL.map((file) => new Request(file, { cache: 'reload' }))))
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('ondelle-') && name !== SHELL_CACHE && name !== RUNTIME_CACHE)
            .map((name) => caches.delete(name))
        )
      )
      // The first visit's page is served by the worker from here on, so its music is kept too.
      .then(() => self.clients.claim())
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || request.headers.has('range')) return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate' && (url.href.split('?')[0] === base || url.href.split('?')[0] === page)) {
    event.respondWith(fromShell(page, request));
    return;
  }
  const bare = url.origin + url.pathname;
  if (shellUrls.has(bare)) {
    event.respondWith(fromShell(bare, request));
  } else if (MEDIA.test(url.pathname)) {
    event.respondWith(cacheFirst(request));
  } else {
    event.respondWith(networkFirst(request));
  }
});

async function fromShell(key, request) {
  const cached = await caches.open(SHELL_CACHE).then((cache) => cache.match(key));
  return cached || fetch(request);
}

async function cacheFirst(request) {
  const cache = await caches.open(RUNTIME_CACHE);
  const cached = await cache.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

async function networkFirst(request) {
  const cache = await caches.open(RUNTIME_CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (e) {
    const cached = await cache.match(request);
    if (cached) return cached;
    throw e;
  }
}
