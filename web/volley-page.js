// Starts Volley in the page: the loading bar while the data downloads, saved
// progress kept in the browser's IndexedDB, fullscreen and sound on the first
// touch. volley.js (Emscripten's loader) reads the `Module` set up here.
'use strict';

(function () {
  // The game's data folder inside the page's file system, backed by IndexedDB.
  const DATA_DIR = '/volley-data';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const statusLine = document.getElementById('status');

  function showStatus(text, isError) {
    statusLine.textContent = text;
    statusLine.classList.toggle('error', !!isError);
  }

  // IndexedDB holds a copy of the data folder: the game writes to memory and
  // every change is copied over. One copy runs at a time; changes made while
  // it runs are copied by the next one.
  const save = { running: false, again: false, stamp: 0 };
  function syncData() {
    if (!Module.FS || !save.mounted) return;
    if (save.running) {
      save.again = true;
      return;
    }
    save.running = true;
    Module.FS.syncfs(false, (err) => {
      save.running = false;
      if (err) console.error('volley: saving progress to IndexedDB failed: ' + err);
      if (save.again) {
        save.again = false;
        syncData();
      }
    });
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

  // "?level=N" starts at level N and saves it, as the game's --level does;
  // nothing else from the address reaches the game.
  const args = ['--data-dir', DATA_DIR];
  const level = new URLSearchParams(location.search).get('level');
  if (level !== null && /^[1-9][0-9]{0,3}$/.test(level)) args.push('--level', level);

  const Module = {
    canvas: canvas,
    arguments: args,
    // The saved progress is read back before the game starts.
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir(DATA_DIR);
      FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
      Module.addRunDependency('volley-saved-data');
      FS.syncfs(true, (err) => {
        if (err) console.error('volley: reading saved progress from IndexedDB failed: ' + err);
        save.mounted = true;
        save.stamp = dataStamp();
        Module.removeRunDependency('volley-saved-data');
      });
    }],
    // Emscripten reports the data download as "Downloading data... (done/total)";
    // its "Running..." would only flash by before the game's own loading screen.
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        showStatus('Loading…');
      } else if (text && !Module.started && !text.startsWith('Running')) {
        showStatus(text.replace(/\.\.\.$/, '…'));
      }
    },
    // Called by the game after each frame it draws, with the milliseconds its
    // own work took (the last 120 are kept).
    onVolleyFrame: function (workMs) {
      Module.frames++;
      Module.workMs.push(workMs);
      if (Module.workMs.length > 120) Module.workMs.shift();
      if (!Module.started) {
        Module.started = true;
        Module.firstFrameMs = performance.now();
        fill.style.width = '100%';
        loading.classList.add('done');
      }
      // A save writes the store file: copy it to IndexedDB at once.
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
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: function (what) {
      loading.classList.remove('done');
      showStatus('Volley stopped: ' + what, true);
    },
  };
  window.Module = Module;
  window.addEventListener('error', (e) => {
    if (!Module.started) showStatus('Volley could not start: ' + e.message, true);
  });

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
