// The page's loader: checks for WebGL 2, downloads the program (ondelle.wasm, compiled while it
// downloads) and its data (ondelle.data) with one progress bar, then starts the game on the canvas.
//
// The game's command line comes from the address: each `arg` parameter is one argument
// (?arg=--seed&arg=7), `input` carries an --input script's text (written to /tmp/input.txt), and
// each `env` parameter sets an environment variable (?env=ONDELLE_HOUSE_AD_URL=http://...).
// window.OndellePage is the page's state for the page's other modules and the tests:
//   .module          Emscripten's Module once the program runs
//   .firstFrameMs    performance.now() at the first game frame
//   .finished        the exit status once the game is over (a scripted run's frame limit, a quit)
//   .finishedMs      performance.now() then
//   .webglErrors     WebGL errors seen (always checked at the end of a run)
'use strict';
(function () {
  const page = (window.OndellePage = window.OndellePage || {});
  page.webglErrors = [];
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const status = loading.querySelector('.status');
  const canvas = document.getElementById('canvas');

  function showMessage(text) {
    loading.hidden = true;
    const box = document.getElementById('message');
    box.textContent = text;
    box.hidden = false;
  }

  // WebGL 2 or nothing: the game draws with GL ES 3.0.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    showMessage(
      'Ondelle needs WebGL 2, which this browser does not offer (or has turned off). ' +
        'Try a current Chrome, Firefox, Safari or Edge, with hardware acceleration on.',
    );
    page.failed = 'no-webgl2';
    return;
  }

  const params = new URLSearchParams(location.search);
  const args = params.getAll('arg');
  const inputScript = params.get('input');
  if (inputScript !== null) args.push('--input', '/tmp/input.txt');
  const environment = params
    .getAll('env')
    .filter((pair) => pair.includes('='))
    .map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)])
    .filter(([name]) => /^[A-Z_][A-Z0-9_]*$/.test(name));

  // The device pixel ratio is honoured up to 2: a 3x phone would draw 2.25 times the pixels of a
  // 2x one for a picture the eye barely tells apart, and the frame (post effects, strands) would
  // no longer fit in a phone's budget.
  const maxPixelRatio = 2;
  const realRatio = Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio') ||
    Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (realRatio && realRatio.get) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get: () => Math.min(maxPixelRatio, realRatio.get.call(window) || 1),
    });
  }

  const parts = { 'ondelle.wasm': [0, 0], 'ondelle.data': [0, 0] };
  function progress() {
    let done = 0;
    let total = 0;
    for (const [got, size] of Object.values(parts)) {
      done += got;
      total += size;
    }
    const share = total > 0 ? done / total : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    status.textContent = total > 0 ? `Loading… ${(done / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MB` : 'Loading…';
  }

  // download(name[, compile]): the file's bytes, counted into the progress bar as they come. With
  // compile (the program), a second copy of the stream is compiled as it arrives and the result
  // is the compiled module: the compile overlaps the rest of the download.
  async function download(name, compile = false) {
    let reply = await fetch(name);
    if (!reply.ok) throw new Error(`${name}: HTTP ${reply.status}`);
    let compiled = null;
    if (compile && reply.body && reply.body.tee && WebAssembly.compileStreaming) {
      const [counted, compiling] = reply.body.tee();
      compiled = WebAssembly.compileStreaming(
        new Response(compiling, { headers: { 'Content-Type': 'application/wasm' } }),
      );
      reply = new Response(counted, { headers: reply.headers });
    }
    // The length on the wire; a compressed reply reads as more bytes than it says.
    const declared = Number(reply.headers.get('Content-Length')) || 0;
    parts[name][1] = declared;
    if (!reply.body || !reply.body.getReader) {
      const all = await reply.arrayBuffer();
      parts[name] = [all.byteLength, all.byteLength];
      progress();
      return compile ? WebAssembly.compile(all) : all;
    }
    const reader = reply.body.getReader();
    const chunks = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (!compiled) chunks.push(value); // the compiler keeps its own copy
      got += value.length;
      parts[name] = [got, Math.max(declared, got)];
      progress();
    }
    if (compiled) return compiled;
    const out = new Uint8Array(got);
    let at = 0;
    for (const c of chunks) {
      out.set(c, at);
      at += c.length;
    }
    return compile ? WebAssembly.compile(out.buffer) : out.buffer;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} did not load`));
      document.body.appendChild(s);
    });
  }

  // Browsers start audio only after a gesture: the first touch, click or key resumes it.
  function resumeAudioOnGesture() {
    const resume = () => {
      const sdl = window.Module && window.Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resume, { capture: true });
  }

  const Module = {
    canvas,
    arguments: args,
    noInitialRun: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    locateFile: (path) => path,
    preRun: [
      () => {
        const FS = Module.FS;
        FS.mkdirTree('/data');
        FS.mkdirTree('/tmp');
        if (inputScript !== null) FS.writeFile('/tmp/input.txt', inputScript);
        for (const [name, value] of environment) Module.ENV[name] = value;
      },
    ],
    onGameFirstFrame: () => {
      page.firstFrameMs = performance.now();
      loading.classList.add('done');
      setTimeout(() => (loading.hidden = true), 500);
    },
    onGameFinished: (code) => {
      page.finishedMs = performance.now();
      page.finished = code;
    },
    onAbort: (what) => {
      page.failed = String(what);
      showMessage('Ondelle stopped: ' + what);
    },
  };
  window.Module = Module;
  page.module = Module;

  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    page.webglErrors.push('context lost');
  });
  // The quit path: the leave time is noted and the stores are flushed when the page goes.
  window.addEventListener('pagehide', () => {
    if (Module._ondelle_page_hide) Module._ondelle_page_hide();
  });
  // A page the browser brings back from its cache has a finished game: start a fresh one.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) location.reload();
  });
  resumeAudioOnGesture();

  progress();
  Promise.all([download('ondelle.wasm', true), download('ondelle.data')])
    .then(async ([program, data]) => {
      Module.instantiateWasm = (imports, receive) => {
        WebAssembly.instantiate(program, imports).then(
          (instance) => receive(instance, program),
          (e) => Module.onAbort(e),
        );
        return {};
      };
      Module.getPreloadedPackage = (name) => (name.endsWith('ondelle.data') ? data : null);
      status.textContent = 'Starting…';
      await loadScript('ondelle.data.js');
      await loadScript('ondelle.js');
    })
    .catch((e) => {
      page.failed = String(e);
      showMessage('Ondelle could not load: ' + e.message + '. Check the connection and reload the page.');
    });
})();
