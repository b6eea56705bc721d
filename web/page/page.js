// The page around the game (a --pre-js of the page build, in the same scope as the program):
// - the loading bar: real bytes of skyguard.wasm (fetched here, so its progress is seen) and of
//   skyguard.data (the content loader reports them through Module.setStatus);
// - what the program tells the page (game/page/PageMain.cpp): the first frame, the screen the
//   game wants (the turn-sideways hint), a failure to start, the game's Quit;
// - window.skyguard, for browser tests:
//     status()  {scene, frame, texts: [...], buttons: [{name, x, y, w, h}]}, rectangles in CSS
//               pixels from the canvas's top left (game/PageStatus.h)
//     ready     a Promise resolved once the first frame is drawn
//     shown     {scene name: performance.now() when the first frame drawn in it had been
//               handed to the browser}, by the page's own clock (the GPU's work follows)
//     onScreen  {scene name: performance.now() when the browser, done with that frame, gave
//               the page its next animation frame}: when the player first sees the scene
(function () {
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var wasmBytes = { loaded: 0, total: 0 };
  var dataBytes = { loaded: 0, total: 0 };
  var failed = false;
  var running = false;  // the program's first frame has run

  function megabytes(n) { return (n / 1048576).toFixed(1); }

  function showProgress() {
    if (failed) return;
    var total = wasmBytes.total + dataBytes.total;
    var loaded = Math.min(wasmBytes.loaded, wasmBytes.total || wasmBytes.loaded) + dataBytes.loaded;
    if (total <= 0) return;
    var part = Math.min(1, loaded / total);
    fill.style.width = (100 * part).toFixed(1) + '%';
    statusLine.textContent = part < 1 ? 'Loading… ' + megabytes(loaded) + ' of ' + megabytes(total) + ' MB'
                                      : 'Starting…';
  }

  function showFailure(text) {
    failed = true;
    loading.classList.remove('done');
    loading.classList.add('failed');
    statusLine.textContent = text;
  }

  // The content loader says "Downloading data... (loaded/total)".
  Module['setStatus'] = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m) {
      dataBytes.loaded = Number(m[1]);
      dataBytes.total = Number(m[2]);
      showProgress();
    }
  };

  // The program, fetched with its progress shown, then compiled.
  Module['instantiateWasm'] = function (imports, receive) {
    fetch('skyguard.wasm').then(function (response) {
      if (!response.ok) throw new Error('skyguard.wasm: ' + response.status + ' ' + response.statusText);
      // A compressed transfer gives the compressed length: the bar then counts up to the
      // unpacked size as it arrives.
      var length = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      wasmBytes.total = response.headers.get('Content-Encoding') ? 0 : length;
      var reader = response.body.getReader();
      var parts = [];
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          wasmBytes.loaded += step.value.length;
          if (wasmBytes.total < wasmBytes.loaded) wasmBytes.total = wasmBytes.loaded;
          showProgress();
          return next();
        });
      }
      return next().then(function () {
        var bytes = new Uint8Array(wasmBytes.loaded), at = 0;
        parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
        return bytes.buffer;
      });
    }).then(function (buffer) {
      return WebAssembly.instantiate(buffer, imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }).catch(function (e) {
      showFailure('The game could not be loaded: ' + e.message + '\nCheck the connection and reload the page.');
      console.error('skyguard: ' + e);
    });
    return {};
  };

  // Before the game runs, a failure anywhere (the content's download, the program's start)
  // is shown on the loading screen instead of leaving the bar standing still.
  window.addEventListener('error', function (e) {
    if (!running) showFailure('The game could not start: ' + (e.message || e.error || 'unknown error') +
                              '\nReload the page to try again.');
  });
  // A phone may take the graphics back (memory pressure, the GPU reset): the frame would stay
  // black, so say what to do.
  document.getElementById('canvas').addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    showFailure('The graphics were lost (the browser took them back).\nReload the page to go on playing.');
  });

  Module['onAbort'] = function (what) {
    showFailure('The game stopped with an error: ' + what + '\nReload the page to play again.');
  };

  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });

  Module['skyguardFirstFrame'] = function () {
    fill.style.width = '100%';
    loading.classList.add('done');
    running = true;
    resolveReady();
  };
  Module['skyguardFailed'] = function (why) {
    showFailure(why + '\nReload the page to try again.');
  };
  Module['skyguardEnded'] = function () {
    loading.classList.remove('done');
    fill.style.width = '100%';
    statusLine.textContent = 'Skyguard has ended. Reload the page to play again.';
  };
  var shown = {};
  var onScreen = {};
  Module['skyguardShown'] = function (scene) {
    if (scene in shown) return;
    shown[scene] = performance.now();
    // Asked for during this frame's callback, so it comes with the next frame: once the browser
    // (on a slow GPU, well after the frame was handed over) has put this one on the screen.
    requestAnimationFrame(function () { onScreen[scene] = performance.now(); });
  };
  Module['skyguardWantsLandscape'] = function (landscape) {
    document.body.classList.toggle('wants-landscape', landscape);
  };

  var before = { scene: '', frame: 0, time: 0, texts: [], buttons: [] };
  var api = window.skyguard = window.skyguard || {};  // the saves add theirs (saves.js)
  api.ready = ready;
  api.shown = shown;
  api.onScreen = onScreen;
  api.status = function () {
    if (!running) return before;
    return JSON.parse(UTF8ToString(Module['_skyguard_status']()));
  };
})();
