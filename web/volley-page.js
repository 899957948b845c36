// Starts Volley in the page: checks that the browser can draw it, downloads
// the game's three files with one loading bar over all their bytes, keeps the
// saved progress in the browser's IndexedDB (or for the session when the
// browser keeps none), and asks for fullscreen and sound on the first touch.
// volley.js (Emscripten's loader) reads the `Module` set up here.
'use strict';

(function () {
  // The game's data folder inside the page's file system.
  const DATA_DIR = '/volley-data';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const statusLine = document.getElementById('status');
  const retry = document.getElementById('retry');
  const notice = document.getElementById('notice');
  const params = new URLSearchParams(location.search);

  function showStatus(text, isError) {
    statusLine.textContent = text;
    statusLine.classList.toggle('error', !!isError);
  }
  // A failure the player can do something about: the message and a button.
  function showFailure(text, buttonText, action) {
    loading.classList.remove('done');
    showStatus(text, true);
    retry.textContent = buttonText;
    retry.hidden = false;
    retry.onclick = () => {
      retry.hidden = true;
      action();
    };
  }
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, 6000);
  }

  // Without WebGL 2 the game cannot draw a frame: say so before downloading.
  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch {
      return false;
    }
  }

  // IndexedDB holds a copy of the data folder: the game writes to memory and
  // every change is copied over. One copy runs at a time; changes made while
  // it runs are copied by the next one. Without IndexedDB the folder lives in
  // memory only and nothing is copied.
  const save = { running: false, again: false, stamp: 0, mounted: false, kept: false };
  function syncData() {
    if (!Module.FS || !save.kept) return;
    if (save.running) {
      save.again = true;
      return;
    }
    save.running = true;
    Module.FS.syncfs(false, (err) => {
      save.running = false;
      if (err) storageLost('saving progress to IndexedDB failed: ' + err);
      if (save.again) {
        save.again = false;
        syncData();
      }
    });
  }
  // The browser keeps nothing: the game plays on with the progress of this
  // session, and says so once.
  function storageLost(why) {
    const wasKept = save.kept;
    save.kept = false;
    console.warn('volley: ' + why + '; progress is kept for this session only');
    if (wasKept || !save.told) {
      save.told = true;
      showNotice('progress will not be kept in this browser');
    }
  }
  function indexedDBWorks() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch {
      return false; // some browsers throw when storage is blocked
    }
  }
  // The newest change time in the data folder (0 when it is empty).
  function dataStamp() {
    let newest = 0;
    for (const name of Module.FS.readdir(DATA_DIR)) {
      if (name === '.' || name === '..') continue;
      newest = Math.max(newest, Module.FS.stat(DATA_DIR + '/' + name).mtime.getTime());
    }
    return newest;
  }

  // "?level=N" starts at level N and saves it, as the game's --level does.
  // "?replay=NAME.rec" plays the recording NAME.rec from beside the page
  // headless, in a data folder of its own that leaves the saved progress
  // alone, and "&hash=N" (also without a replay) prints the state hash every
  // N frames, as `volley --replay FILE --state-hash N` does. Nothing else from
  // the address reaches the game. The data package holds the assets at
  // /volley/assets.
  const args = ['--data-dir', DATA_DIR, '--assets', '/volley/assets'];
  const level = params.get('level');
  if (level !== null && /^[1-9][0-9]{0,3}$/.test(level)) args.push('--level', level);
  // Frames a second the page draws at most: 60 unless "?fps=N" says otherwise.
  const fpsParam = params.get('fps');
  const fpsCap = fpsParam !== null && /^[1-9][0-9]{0,2}$/.test(fpsParam) ? Number(fpsParam) : 60;
  const replay = params.get('replay');
  const REPLAY_FILE = '/replay.rec';
  const replaying = replay !== null && /^[A-Za-z0-9_-]{1,64}\.rec$/.test(replay);
  if (replaying) {
    args.length = 0;
    args.push('--assets', '/volley/assets', '--headless', '--replay', REPLAY_FILE);
  }
  const every = params.get('hash');
  if (every !== null && /^[1-9][0-9]{0,5}$/.test(every)) args.push('--state-hash', every);

  // The screen's safe-area insets over the canvas, in the canvas's pixels
  // (the game's own, device pixels): the part of each inset that reaches
  // into the canvas, which is the whole screen's height and, on a wide
  // screen, a column in the middle.
  const probe = document.getElementById('safe-probe');
  function safeArea() {
    const css = getComputedStyle(probe);
    const inset = (side) => parseFloat(css['padding' + side]) || 0;
    const r = canvas.getBoundingClientRect();
    const scale = window.devicePixelRatio || 1;
    const px = (v) => Math.round(Math.max(0, v) * scale);
    return {
      top: px(inset('Top') - r.top),
      bottom: px(inset('Bottom') - (window.innerHeight - r.bottom)),
      left: px(inset('Left') - r.left),
      right: px(inset('Right') - (window.innerWidth - r.right)),
    };
  }
  // Hands the insets to the game when they change: a rotation, a resize, the
  // page going fullscreen.
  let sentSafeArea = '';
  function sendSafeArea() {
    if (!Module.ready) return;
    const a = safeArea();
    const key = [a.top, a.bottom, a.left, a.right].join(',');
    if (key === sentSafeArea) return;
    sentSafeArea = key;
    Module._volley_set_safe_area(a.top, a.bottom, a.left, a.right);
  }
  if (!replaying) {
    const a = safeArea();
    args.push('--safe-area', a.top + ',' + a.bottom);
    window.addEventListener('resize', sendSafeArea);
    if (window.ResizeObserver) new ResizeObserver(sendSafeArea).observe(probe, { box: 'border-box' });
  }

  // The game's lines start with their level: "[info]", "[warning]", "[error]".
  function printLine(text) {
    if (text.startsWith('[error]')) console.error(text);
    else if (text.startsWith('[warning]')) console.warn(text);
    else console.log(text);
  }

  // The downloaded files, by name, once they are all in.
  const downloaded = {};
  const Module = {
    canvas: canvas,
    arguments: args,
    volleyFpsCap: fpsCap,
    // The game's files come from the downloads below, not from the loader's own.
    instantiateWasm: function (imports, done) {
      WebAssembly.instantiate(downloaded['volley.wasm'], imports).then(
        (r) => done(r.instance, r.module),
        (e) => showFailure('Volley could not start: ' + e.message, 'Retry', () => location.reload()));
      return {};
    },
    getPreloadedPackage: function (name) {
      return downloaded['volley.data'];
    },
    // The saved progress is read back before the game starts.
    preRun: [function () {
      const FS = Module.FS;
      if (replaying) {
        Module.addRunDependency('volley-replay');
        fetch(replay, { cache: 'no-store' })
          .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status + ' ' + r.statusText))))
          .then((bytes) => {
            FS.writeFile(REPLAY_FILE, new Uint8Array(bytes));
            Module.removeRunDependency('volley-replay');
          })
          .catch((e) => showStatus('Volley cannot read the recording ' + replay + ': ' + e.message, true));
      }
      FS.mkdir(DATA_DIR);
      if (!indexedDBWorks()) {
        save.mounted = true;
        storageLost('this browser has no IndexedDB');
        return;
      }
      FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
      Module.addRunDependency('volley-saved-data');
      FS.syncfs(true, (err) => {
        save.mounted = true;
        save.kept = !err;
        if (err) storageLost('reading saved progress from IndexedDB failed: ' + err);
        save.stamp = dataStamp();
        Module.removeRunDependency('volley-saved-data');
      });
    }],
    // Before main(): the game's first frame has the page's safe area.
    onRuntimeInitialized: function () {
      Module.ready = true;
      if (!replaying) sendSafeArea();
    },
    setStatus: function () {},
    // Called by the game after each frame it draws, with the milliseconds its
    // own work took (the last 120 are kept).
    onVolleyFrame: function (workMs) {
      Module.frames++;
      Module.workMs.push(workMs);
      if (Module.workMs.length > 120) Module.workMs.shift();
      if (!Module.started) {
        Module.started = true;
        Module.firstFrameMs = performance.now();
        loading.classList.add('done');
      }
      // A save writes the store file: copy it to IndexedDB at once.
      if (!save.mounted) return;
      const stamp = dataStamp();
      if (stamp !== save.stamp) {
        save.stamp = stamp;
        syncData();
      }
    },
    frames: 0,
    workMs: [],
    started: false,
    firstFrameMs: null,
    print: printLine,
    printErr: printLine,
    onAbort: function (what) {
      Module.stopped = true;
      showFailure('Volley stopped: ' + what, 'Reload', () => location.reload());
    },
  };
  window.Module = Module;
  window.addEventListener('error', (e) => {
    if (!Module.started) {
      showFailure('Volley could not start: ' + e.message, 'Retry', () => location.reload());
    } else if (!Module.stopped) {
      Module.stopped = true;
      showFailure('Volley stopped: ' + e.message, 'Reload', () => location.reload());
    }
  });

  // Downloads one file, reporting each piece's size as it arrives; resolves
  // to its bytes. An HTTP error or a lost connection rejects with a sentence.
  async function download(name, onBytes) {
    let response;
    try {
      response = await fetch(name + '?v=' + Module.volleyVersion);
    } catch {
      throw new Error(`Could not download ${name}: the connection failed`);
    }
    if (!response.ok) throw new Error(`Could not download ${name} (HTTP ${response.status})`);
    const reader = response.body.getReader();
    const pieces = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        pieces.push(value);
        size += value.length;
        onBytes(value.length);
      }
    } catch {
      throw new Error(`Could not download ${name}: the connection broke off`);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of pieces) {
      bytes.set(p, at);
      at += p.length;
    }
    return bytes;
  }

  // The list of the build's files and their sizes comes first: the bar then
  // runs over all the bytes of the three files the game needs.
  async function load() {
    showStatus('Loading…');
    fill.style.width = '0';
    try {
      const listing = await fetch('volley-files.json', { cache: 'no-cache' });
      if (!listing.ok) throw new Error(`Could not download volley-files.json (HTTP ${listing.status})`);
      const build = await listing.json();
      Module.volleyVersion = build.version;
      const names = ['volley.js', 'volley.wasm', 'volley.data'];
      const total = names.reduce((sum, n) => sum + build.files[n], 0);
      let received = 0;
      const progress = (n) => {
        received += n;
        Module.loadedShare = Math.min(1, received / total);
        fill.style.width = (100 * Module.loadedShare).toFixed(1) + '%';
      };
      const bytes = await Promise.all(names.map((n) => download(n, progress)));
      names.forEach((n, i) => { downloaded[n] = bytes[i]; });
      downloaded['volley.data'] = downloaded['volley.data'].buffer;
    } catch (e) {
      // fetch() itself fails with a TypeError when the connection does.
      const text = e instanceof TypeError ? 'Could not download the game: the connection failed' : e.message;
      showFailure(text, 'Retry', load);
      return;
    }
    const script = document.createElement('script');
    script.textContent = new TextDecoder().decode(downloaded['volley.js']);
    document.body.appendChild(script);
  }

  if (!hasWebGL2()) {
    showStatus('This game needs WebGL 2 — try another browser', true);
    document.getElementById('bar').hidden = true;
    return;
  }
  load();

  // A copy of this build is kept for the next visit without a network.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch((e) =>
      console.warn('volley: the game cannot be kept for offline play: ' + e.message));
  }

  // A closed or hidden tab loses nothing: the last changes are copied over.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncData();
  });
  window.addEventListener('pagehide', syncData);

  // The first touch asks for the whole screen, upright. Sound starts on the
  // same touch: browsers let a page play only after a gesture, and the audio
  // library resumes on it.
  function firstTouch(e) {
    if (e.pointerType !== 'touch') return;
    canvas.removeEventListener('pointerdown', firstTouch);
    const page = document.documentElement;
    if (!document.fullscreenElement && page.requestFullscreen) {
      page.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock &&
          screen.orientation.lock('portrait').catch(() => {}))
        .catch(() => {});
    }
  }
  canvas.addEventListener('pointerdown', firstTouch);
})();
