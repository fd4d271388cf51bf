// The page's side of PebbleNest: downloads the game and the first pack of pictures with a loading
// bar, starts the game on the canvas, fetches every other pack in the background (or at once when
// the child heads to a scene whose pack has not arrived), keeps the settings in IndexedDB, turns the
// history's back into the game's back key, pauses the game and its sound in a hidden tab, starts the
// sound on the first real tap, and offers the saved picture as a download.
//
// The URL may say ?renderer=software (the software renderer instead of WebGL) and ?frametimes=1
// (the game writes /frame-times.jsonl, one line a frame), ?trace=1 (the driver's trace, in
// /trace.jsonl) and ?offline=0 (no offline copy). window.pnPage holds what the tests read.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var page = window.pnPage = {
    start: performance.now(), firstFrame: null, log: [], packs: {}, waits: 0, ended: false,
  };
  var build = null, index = null;
  var installed = {};   // pack name -> true once its files are in /assets
  var fetching = {};    // pack name -> promise
  var Module = window.Module = {};

  function say(text) {
    page.log.push(String(text));
    if (page.log.length > 500) page.log.shift();
    console.log(text);
  }

  function bar(id, fraction) {
    var fill = document.querySelector('#' + id + ' .fill');
    if (fill) fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  // A download with progress reported as bytes arrive.
  function download(url, onBytes) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (x) {
          if (x.done) {
            var out = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { out.set(p, at); at += p.length; });
            return out.buffer;
          }
          parts.push(x.value);
          got += x.value.length;
          if (onBytes) onBytes(x.value.length);
          return pump();
        });
      }
      return pump();
    });
  }

  function fetchPack(name, onBytes) {
    if (!fetching[name]) {
      var p = index.packs[name];
      var t0 = performance.now();
      fetching[name] = download('packs/' + p.file, onBytes).then(function (buf) {
        page.packs[name] = { bytes: buf.byteLength, ms: Math.round(performance.now() - t0) };
        return buf;
      });
    }
    return fetching[name];
  }

  function install(name, buf) {
    if (installed[name]) return;
    var FS = Module.FS;
    index.packs[name].files.forEach(function (f) {
      FS.writeFile('/assets/' + f[0], new Uint8Array(buf, f[1], f[2]));
    });
    installed[name] = true;
  }

  function fetchAndInstall(name, onBytes) {
    return fetchPack(name, onBytes).then(function (buf) { install(name, buf); });
  }

  // The scene's packs: whether they are all here; if not, they are fetched now, with the bar.
  var waiting = {};
  Module.pnSceneReady = function (scene) {
    var need = (index.scenes[scene] || ['shell']).filter(function (p) { return !installed[p]; });
    if (!need.length) return 1;
    if (!waiting[scene]) {
      waiting[scene] = true;
      page.waits++;
      var total = 0, got = 0;
      need.forEach(function (p) { total += index.packs[p].size; });
      document.getElementById('waiting').hidden = false;
      bar('waiting', 0);
      Promise.all(need.map(function (p) {
        return fetchAndInstall(p, function (n) { got += n; bar('waiting', got / total); });
      })).then(function () {
        waiting[scene] = false;
        document.getElementById('waiting').hidden = true;
      }, function (e) { say('download failed: ' + e); waiting[scene] = false; });
    }
    return 0;
  };

  // The settings directory lives in IndexedDB: read before the game starts, written after each
  // write of the game (one copy at a time; a write during a copy is copied after it).
  var syncing = false, again = false;
  Module.pnSyncData = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) say('settings could not be kept: ' + err);
      page.synced = (page.synced || 0) + 1;
      if (again) { again = false; Module.pnSyncData(); }
    });
  };

  Module.pnOfferDownload = function (path, name) {
    try {
      var data = Module.FS.readFile(path);
      var a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
      a.download = 'PebbleNest-' + name;
      document.body.appendChild(a);
      a.click();
      setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    } catch (e) { say('no picture to offer: ' + e); }
  };

  Module.pnFirstFrame = function () {
    if (page.firstFrame !== null) return;
    page.firstFrame = performance.now() - page.start;
    document.getElementById('loading').hidden = true;
    background();
  };

  Module.pnGameEnded = function () {
    page.ended = true;
    Module.pnSyncData();
    document.getElementById('ended').hidden = false;
  };
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // Once the first frame shows: every other pack, one after another, then the offline copy.
  function background() {
    var order = index.background.slice();
    (function next() {
      var name = order.shift();
      if (!name) { page.allPacks = performance.now() - page.start; registerWorker(); return; }
      fetchAndInstall(name).then(next, function (e) { say('download failed: ' + e); next(); });
    })();
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || params.get('offline') === '0') return;
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      page.worker = 'registered';
      return navigator.serviceWorker.ready;
    }).then(function () { page.worker = 'ready'; }, function (e) { say('no offline copy: ' + e); });
  }

  // The phone's back button or gesture: the game's back key, and the page stays.
  history.replaceState({ pn: 'start' }, '');
  history.pushState({ pn: 'game' }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ pn: 'game' }, '');
    if (Module._pn_page_back) Module._pn_page_back();
  });

  // Sound may only start from a real tap: a touch's end, a click or a key, not a touch's start.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var ac = audioContext();
      if (ac && ac.state === 'suspended' && !document.hidden) ac.resume();
    }, { capture: true, passive: true });
  });

  // A hidden tab: the game goes to the background and its sound stops; shown, both come back.
  document.addEventListener('visibilitychange', function () {
    var hidden = document.hidden;
    if (Module._pn_page_visible) Module._pn_page_visible(hidden ? 0 : 1);
    var ac = audioContext();
    if (ac) {
      if (hidden) ac.suspend(); else if (page.audioStarted) ac.resume();
    }
    if (hidden && Module.FS) Module.pnSyncData();
  });
  setInterval(function () {
    var ac = audioContext();
    if (ac && ac.state === 'running') page.audioStarted = true;
  }, 250);

  // Start: the build's names, the pack index, then the game and the first pack together.
  function start() {
    var rect = { w: Math.max(1, Math.round(window.innerWidth)), h: Math.max(1, Math.round(window.innerHeight)) };
    var args = ['--assets', '/assets', '--data-dir', '/data', '--window', rect.w + 'x' + rect.h];
    if (params.get('frametimes') === '1') args.push('--frame-times', '/frame-times.jsonl');
    if (params.get('trace') === '1') args.push('--trace', '/trace.jsonl');
    var total = build.wasmSize + index.packs.shell.size, got = 0;
    function progress(n) { got += n; bar('loading', got / total); }
    var shell = fetchPack('shell', progress);
    var wasm = download(build.wasm, progress);

    Module.canvas = document.getElementById('canvas');
    Module.arguments = args;
    Module.print = say;
    Module.printErr = say;
    Module.instantiateWasm = function (imports, done) {
      wasm.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (r) { done(r.instance, r.module); }, function (e) { say('the game could not start: ' + e); });
      return {};
    };
    Module.preRun = [function () {
      var FS = Module.FS;
      if (params.get('renderer')) Module.ENV.PN_RENDERER = params.get('renderer');
      FS.mkdir('/assets');
      FS.mkdir('/data');
      FS.mount(FS.filesystems.IDBFS, {}, '/data');
      Module.addRunDependency('pn-data');
      FS.syncfs(true, function (err) {
        if (err) say('settings could not be read: ' + err);
        Module.removeRunDependency('pn-data');
      });
      Module.addRunDependency('pn-shell');
      shell.then(function (buf) { install('shell', buf); Module.removeRunDependency('pn-shell'); },
                 function (e) { say('the pictures could not be fetched: ' + e); });
    }];
    Module.onAbort = function (what) { say('the game stopped: ' + what); };
    var s = document.createElement('script');
    s.src = build.js;
    document.body.appendChild(s);
  }

  fetch('build.json').then(function (r) { return r.json(); }).then(function (b) {
    build = b;
    return fetch('packs/' + b.packs).then(function (r) { return r.json(); });
  }).then(function (i) { index = i; start(); }, function (e) { say('the page could not start: ' + e); });
})();
