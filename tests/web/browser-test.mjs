// The browser build played in headless Chromium: serves build/web on
// 127.0.0.1, opens it as a phone would, opens and closes the log window with a
// three-finger tap, aims with a touch drag and shoots in level 1, checks that
// the picture is the game and not an empty canvas, then reloads the page and
// restarts the browser and checks that the saved level, coins and analytics
// queue were kept in the browser's storage.
//
//   node tests/web/browser-test.mjs [BUILD_DIR] [--screenshot FILE]
//
// Chromium is found on PATH or named by VOLLEY_CHROMIUM. Exit status: 0 when
// every check passed, 1 when one failed, 77 when Chromium cannot start.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { homedir, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

// puppeteer-core lives with the other web dependencies (scripts/install-deps-web).
const deps = process.env.VOLLEY_WEB_DEPS ||
  join(process.env.XDG_CACHE_HOME || join(homedir(), '.cache'), 'volley', 'web-deps');
const puppeteer = createRequire(join(deps, 'node', 'package.json'))('puppeteer-core');

const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshotFile = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const buildDir = resolve(args[0] || 'build/web');
const SKIP = 77;

// A phone held upright.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const DATA_FILE = '/volley-data/store.sqlite3';

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
// What the page printed, shown when the test fails.
const log = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.VOLLEY_CHROMIUM) return process.env.VOLLEY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not on PATH
    }
  }
  return null;
}

// Serves the build folder with scripts/serve-web, as a player would, on a
// free loopback port; resolves to the server process and its address.
function serve(root) {
  const script = fileURLToPath(new URL('../../scripts/serve-web', import.meta.url));
  const server = spawn('python3', [script, root, '--port', '0', '--bind', '127.0.0.1', '--quiet'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok, fail) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[^\s]+\//.exec(out);
      if (m) ok({ server, url: m[0].replace('localhost', '127.0.0.1') });
    });
    server.on('exit', (code) => fail(new Error(`scripts/serve-web stopped (${code})`)));
  });
}

async function launch(executablePath, profile) {
  const flags = ['--use-angle=swiftshader', '--use-gl=angle', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless: true, userDataDir: profile, args: flags,
    defaultViewport: PHONE });
}

// Opens the page and waits for the game's first frame; returns the page.
async function open(browser, url) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
  return page;
}

// Lets the game play for `seconds` of real time and at least three frames.
async function playFor(page, seconds) {
  const start = await page.evaluate(() => Module.frames);
  await sleep(seconds * 1000);
  await page.waitForFunction((n) => Module.frames >= n, { timeout: 60000 }, start + 3);
}

// The saved progress, read from the store file in the page's data folder.
async function savedProgress(page, scratch) {
  const bytes = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), DATA_FILE);
  const file = join(scratch, 'store.sqlite3');
  writeFileSync(file, Buffer.from(bytes));
  const query = (sql) => execFileSync('sqlite3', [file, sql]).toString().trim();
  const data = JSON.parse(query("SELECT value FROM kv WHERE key = 'Data'") || '{}');
  const starts = Number(query("SELECT count(*) FROM analytics_events WHERE status = 'start'"));
  return { level: data.Game?.Level?.value, coins: data.Game?.Coins?.value, starts };
}

// The RGBA bytes of a screenshot, decoded by the page: every pixel, or the
// column `x` alone.
async function pixelsOf(page, png, x = null) {
  return page.evaluate(async (b64, x) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = x === null ? g.getImageData(0, 0, img.width, img.height) : g.getImageData(x, 0, 1, img.height);
    return { width: img.width, height: img.height, data: Array.from(px.data) };
  }, png.toString('base64'), x);
}

// How much of the picture is one colour, and how many colours it has.
async function pictureStats(page, png) {
  const px = (await pixelsOf(page, png)).data;
  const counts = new Map();
  for (let i = 0; i < px.length; i += 4) {
    const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { colours: counts.size, dominant: top / (px.length / 4) };
}

// The share of pixels that differ between two screenshots of the same size,
// over the rows from `top` to `bottom` (fractions of the height).
async function changedShare(page, a, b, top = 0, bottom = 1) {
  return page.evaluate(async (a64, b64, top, bottom) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const y0 = Math.floor(top * img.height);
      return g.getImageData(0, y0, img.width, Math.ceil(bottom * img.height) - y0).data;
    };
    const [pa, pb] = [await pixels(a64), await pixels(b64)];
    let changed = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      if (d > 48) changed++;
    }
    return changed / (pa.length / 4);
  }, a.toString('base64'), b.toString('base64'), top, bottom);
}

// Three fingers touch down together and lift.
async function threeFingerTap(page, box) {
  const cdp = await page.createCDPSession();
  const y = box.y + box.height * 0.8; // below the log window, which keeps the touches on it
  const touchPoints = [0.25, 0.5, 0.75].map((f, i) => ({ x: box.x + box.width * f, y, id: i }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await sleep(300);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger drags from `from` by `by` pixels in steps a frame apart, then lifts.
async function drag(page, from, by, steps = 12) {
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(100);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + by.x * i / steps, from.y + by.y * i / steps);
    await sleep(50);
  }
  await sleep(300); // the preview follows the held finger
  await page.touchscreen.touchEnd();
}

// The build's files as stored and as a compressed server sends them.
function printSizes() {
  const listing = JSON.parse(readFileSync(join(buildDir, 'volley-files.json'), 'utf8'));
  const size = (f) => (existsSync(f) ? readFileSync(f).length : 0);
  let total = [0, 0, 0];
  for (const name of Object.keys(listing.files)) {
    const row = [listing.files[name], size(join(buildDir, name + '.gz')), size(join(buildDir, name + '.br'))];
    total = total.map((t, i) => t + row[i]);
    console.log(`size ${name.padEnd(15)} ${row.map((n) => String(n).padStart(8)).join(' ')}`);
  }
  console.log(`size ${'all'.padEnd(15)} ${total.map((n) => String(n).padStart(8)).join(' ')}` +
    ' (bytes: as stored, gzip, brotli)');
}

// A page of its own in the same browser, with `setup` run before it opens;
// what it prints goes to `lines`.
async function freshPage(browser, lines, setup) {
  const page = await browser.newPage();
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  // Its own downloads, not the offline copy the first page keeps.
  await page.setBypassServiceWorker(true);
  if (setup) await setup(page);
  return page;
}

// The frames a second the game draws over `seconds`.
async function measureFps(page, seconds) {
  await playFor(page, 1);
  const f0 = await page.evaluate(() => [Module.frames, performance.now()]);
  await sleep(seconds * 1000);
  const f1 = await page.evaluate(() => [Module.frames, performance.now()]);
  return (f1[0] - f0[0]) / ((f1[1] - f0[1]) / 1000);
}

// What the page says when something went wrong, and whether it offers a button.
const failureShown = (page) => page.evaluate(() => ({
  text: document.getElementById('status').textContent,
  button: document.getElementById('retry').hidden ? null : document.getElementById('retry').textContent,
}));

// The native game of the same source tree, for recording and replaying
// beside the browser build: VOLLEY_NATIVE, else build/dev/volley.
function nativeGame() {
  const game = process.env.VOLLEY_NATIVE || resolve(buildDir, '..', 'dev', 'volley');
  return existsSync(game) ? game : null;
}

// The scenes the native run plays as its levels: a test level of one arrow for
// twenty enemies, lost whatever the bot does, then shipped levels 9 and 10.
const REPLAY_LEVELS = 'scenes/tests/lost_level.json,scenes/level9.json,scenes/level10.json';

// A native bot run of those three levels at a quarter of a second a frame,
// recorded; its hash line for every frame and whether it lost a level.
function nativeRecording(game, scratch) {
  const rec = join(scratch, 'native.rec');
  const report = join(scratch, 'native-report.json');
  const out = spawnSync(game, ['--headless', '--autoplay', '--levels', '1-3', '--level-scenes', REPLAY_LEVELS,
    '--dt', '0.25', '--data-dir', join(scratch, 'native-data'), '--record', rec, '--report', report,
    '--state-hash', '1'], { stdio: ['ignore', 'pipe', 'ignore'] }).stdout.toString();
  const levels = existsSync(report) ? JSON.parse(readFileSync(report, 'utf8')).levels : [];
  return { rec, hashes: out.split('\n').filter((l) => l.startsWith('hash ')), levels };
}

// The browser build replays `rec` headless, as the page's "?replay=" serves it
// from beside the page; the hash lines it prints. The recording is put in the
// served folder for the while: the page's offline worker fetches what it has
// no copy of from the server, past any interception of the page's requests.
async function browserReplay(browser, url, rec, count) {
  const served = join(buildDir, 'native.rec');
  writeFileSync(served, readFileSync(rec));
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (m) => {
    if (m.text().startsWith('hash ')) lines.push(m.text());
    else log.push('replay: ' + m.text());
  });
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  try {
    await page.goto(url, { waitUntil: 'load' });
    const start = Date.now();
    while (lines.length < count && Date.now() - start < 120000) await sleep(200);
  } finally {
    await page.close();
    rmSync(served, { force: true });
  }
  return lines;
}

// Where the HUD's dark plates start below the top and end above the bottom
// of a screenshot, in its pixels: the first dark pixel down the middle
// column from each end (the level plate at the top, the hint at the bottom).
async function hudEdges(page, png) {
  const middle = png.readUInt32BE(16) >> 1; // the width, from the PNG's header
  const { height, data: px } = await pixelsOf(page, png, middle);
  const dark = (y) => Math.max(px[4 * y], px[4 * y + 1], px[4 * y + 2]) < 90;
  let top = 0, bottom = 0;
  while (top < height && !dark(top)) top++;
  while (bottom < height && !dark(height - 1 - bottom)) bottom++;
  return { top, bottom };
}

// Waits until one of `lines` matches `pattern`; the line, or null after 20 s.
async function lineLike(lines, pattern) {
  for (const start = Date.now(); Date.now() - start < 20000; await sleep(100)) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
  }
  return null;
}

// The safe area and the haptics of a phone with a notch, in a browser
// profile of its own (its saves touch no other page's): the screen's insets
// come through the page's CSS probe (set here by a style with one inset per
// orientation, as a phone with a notch has), twice the pixels per CSS pixel.
async function notchedPhone(browser, url) {
  const NOTCH = { top: 60, bottom: 40, landscapeBottom: 21 };
  const scale = 2;
  const lines = [];
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const portrait = { ...PHONE, deviceScaleFactor: scale };
  const landscape = { ...portrait, width: PHONE.height, height: PHONE.width };
  await page.setViewport(portrait);
  const insets = `@media (orientation: portrait) { #safe-probe { padding: ${NOTCH.top}px 0 ${NOTCH.bottom}px !important } }
    @media (orientation: landscape) { #safe-probe { padding: 0 47px ${NOTCH.landscapeBottom}px !important } }`;
  const setInsets = (on) => page.evaluate((css) => {
    let style = document.getElementById('test-insets');
    if (!css) return style && style.remove();
    style = style || document.head.appendChild(document.createElement('style'));
    style.id = 'test-insets';
    style.textContent = css;
  }, on ? insets : null);
  // The Vibration API, recorded.
  await page.evaluateOnNewDocument((css) => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
    document.addEventListener('DOMContentLoaded', () => {
      const style = document.head.appendChild(document.createElement('style'));
      style.id = 'test-insets';
      style.textContent = css;
    });
  }, insets);
  try {
    await page.goto(url + '?level=1', { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    const reopen = async () => {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
      await playFor(page, 1);
    };
    await playFor(page, 1);
    // The same aimed shot, the first touch after the page opens (a shot
    // before it would leave the bow reloading), sends its arrows through the gate: the phone vibrates, and not once the Vibration switch
    // in the settings is off.
    const box = await (await page.$('#canvas')).boundingBox();
    const ui = box.width / 720; // CSS pixels a unit of the UI's 720-wide layout
    const at = (x, yFromTop) => ({ x: box.x + x * ui, y: box.y + NOTCH.top + yFromTop * ui });
    const cdp = await page.createCDPSession();
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    const tap = async (p) => {
      await touch('touchStart', p);
      await sleep(100);
      await touch('touchEnd');
      await playFor(page, 1);
    };
    const firstShot = async () => {
      const from = { x: box.x + box.width / 2, y: box.y + box.height - NOTCH.bottom - 269 * ui };
      await touch('touchStart', from);
      for (let i = 1; i <= 6; i++) {
        await sleep(50);
        await touch('touchMove', { x: from.x + 7 * ui * i / 6, y: from.y - 72 * ui * i / 6 });
      }
      await sleep(2000); // the bow turns to the aim
      await touch('touchEnd');
      await playFor(page, 3);
      return page.evaluate(() => window.vibrations.splice(0));
    };
    const whenOn = await firstShot();
    await tap(at(72, 72)); // the settings' gear
    await tap(at(72, 410)); // the Vibration switch
    await tap(at(72, 72));
    await reopen();
    const whenOff = await firstShot();
    check(whenOn.includes(25) && whenOn.every((ms) => ms === 25 || ms === 45) && whenOff.length === 0,
      'an arrow through a gate vibrates the phone, and nothing does with the Vibration switch off',
      `switch on: [${whenOn}], off: [${whenOff}] (milliseconds)`);
    await cdp.detach();

    // The page opens once more, its hint at the bottom still shown.
    lines.length = 0;
    await reopen();
    const said = (t, b) => new RegExp(`^\\[info\\] safe area: top ${t}, bottom ${b}, left 0, right 0 pixels`);
    const edges = async () => {
      lines.length = 0;
      await playFor(page, 1);
      const box = await (await page.$('#canvas')).boundingBox();
      return hudEdges(page, await page.screenshot({ clip: box }));
    };
    const first = await lineLike(lines, said(NOTCH.top * scale, NOTCH.bottom * scale));
    const notched = await edges();
    await setInsets(false);
    const none = await lineLike(lines, said(0, 0));
    const plain = await edges();
    const moved = { top: notched.top - plain.top, bottom: notched.bottom - plain.bottom };
    check(first && none && Math.abs(moved.top - NOTCH.top * scale) <= 2 * scale &&
      Math.abs(moved.bottom - NOTCH.bottom * scale) <= 2 * scale,
      'the screen\'s safe-area insets keep the HUD out of the notch and the home bar',
      `the top row moved ${moved.top} px down and the bottom hint ${moved.bottom} px up for insets ` +
      `${NOTCH.top * scale},${NOTCH.bottom * scale}; ${first ? 'the game was told' : 'the game was not told'}`);
    // A turn to landscape and back: the insets of each way up reach the game.
    await setInsets(true);
    await lineLike(lines, said(NOTCH.top * scale, NOTCH.bottom * scale));
    lines.length = 0;
    await page.setViewport(landscape);
    const sideways = await lineLike(lines, said(0, NOTCH.landscapeBottom * scale));
    lines.length = 0;
    await page.setViewport(portrait);
    const upright = await lineLike(lines, said(NOTCH.top * scale, NOTCH.bottom * scale));
    const back = await edges();
    check(sideways && upright && Math.abs(back.top - notched.top) <= scale,
      'the safe area follows the phone turning to landscape and back',
      `${sideways || 'no line for landscape'}; ${upright || 'no line for portrait'}; HUD top ${back.top}`);
  } finally {
    log.push(...lines.map((l) => 'notch: ' + l));
    await context.close();
  }
}

// A player's own play in the page: two shots, then the recording saved as
// the log window's "Save recording" button saves it (the same call), caught
// as the browser's download. Resolves to the file and the page's hash line
// for every frame.
async function playedRecording(browser, url, scratch) {
  const downloads = join(scratch, 'downloads');
  const page = await browser.newPage();
  const hashes = [];
  page.on('console', (m) => {
    if (m.text().startsWith('hash ')) hashes.push(m.text());
    else log.push('played: ' + m.text());
  });
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.setBypassServiceWorker(true);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const file = join(downloads, 'volley-run.rec');
  try {
    await page.goto(url + '?hash=1', { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await playFor(page, 1);
    for (let shot = 0; shot < 2; shot++) {
      const box = await (await page.$('#canvas')).boundingBox();
      await drag(page, { x: box.x + box.width / 2, y: box.y + box.height * 0.7 },
        { x: (shot - 0.5) * 20, y: box.height * 0.12 });
      await playFor(page, 1.5);
    }
    await page.evaluate(() => Module._volley_save_recording());
    const start = Date.now();
    while (!existsSync(file) && Date.now() - start < 15000) await sleep(200);
    await sleep(500); // the download is renamed into place once whole
  } finally {
    await page.close();
  }
  return { file: existsSync(file) ? file : null, hashes };
}

// The files of a built page in `dir`, with their compressed copies.
const PAGE_FILE = /^(index\.html|volley-page\.js|volley\.webmanifest|icon-\d+\.png|volley\.(js|wasm|data)|volley-files\.json|service-worker\.js)(\.gz|\.br)?$/;
function copyPage(from, to) {
  for (const name of readdirSync(from).filter((n) => PAGE_FILE.test(n))) cpSync(join(from, name), join(to, name));
}

// A new build served where the last one was: a player who opened build A
// (its worker keeping A's copy) opens build B on the next visit, B's worker
// drops A's copy, and the saved progress stays. Build B is this build packaged
// again from a page that differs by a line, so it has a version of its own.
async function updateToNewBuild(browser, scratch) {
  const served = mkdtempSync(join(tmpdir(), 'volley-served-'));
  const buildB = mkdtempSync(join(tmpdir(), 'volley-build-b-'));
  const sourceB = join(buildB, 'web');
  let server = null;
  let context = null;
  try {
    copyPage(buildDir, buildB);
    cpSync(fileURLToPath(new URL('../../web', import.meta.url)), sourceB, { recursive: true });
    writeFileSync(join(sourceB, 'index.html'), readFileSync(join(sourceB, 'index.html'), 'utf8') + '<!-- B -->\n');
    execFileSync('python3', [join(sourceB, 'package-web.py'), sourceB, buildB]);
    const version = (dir) => JSON.parse(readFileSync(join(dir, 'volley-files.json'), 'utf8')).version;
    const [a, b] = [version(buildDir), version(buildB)];
    copyPage(buildDir, served);
    let url;
    ({ server, url } = await serve(served));
    context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => log.push('update: page error: ' + e.message));
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('volley-')).sort());
    await page.goto(url + '?level=4', { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await playFor(page, 1);
    const keptA = await kept();
    copyPage(buildB, served);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    let keptB = await kept();
    for (const start = Date.now(); (keptB.length !== 1 || keptB[0] !== 'volley-' + b) && Date.now() - start < 20000;) {
      await sleep(200);
      keptB = await kept();
    }
    const running = await page.evaluate(() => Module.volleyVersion);
    const frames = await page.evaluate(() => Module.frames);
    await playFor(page, 1);
    const progress = await savedProgress(page, scratch);
    const drawing = (await page.evaluate(() => Module.frames)) > frames;
    check(a !== b && keptA.join() === 'volley-' + a && running === b && drawing &&
      keptB.join() === 'volley-' + b && progress.level === 4,
      'a new build served updates cleanly: it runs, the old copy is gone and the save is kept',
      `build A ${a} kept [${keptA}]; then running ${running}, kept [${keptB}], level ${progress.level}`);
  } finally {
    if (context) await context.close();
    if (server) server.kill();
    rmSync(served, { recursive: true, force: true });
    rmSync(buildB, { recursive: true, force: true });
  }
}

async function main() {
  for (const f of ['index.html', 'volley.js', 'volley.wasm', 'volley.data']) {
    if (!existsSync(join(buildDir, f))) {
      console.log(`browser test: ${join(buildDir, f)} is missing; run scripts/build-web first`);
      return 1;
    }
  }
  const chromium = findChromium();
  if (!chromium) {
    console.log('browser test: skipped: no chromium on PATH (or set VOLLEY_CHROMIUM)');
    return SKIP;
  }
  const { server, url } = await serve(buildDir);
  printSizes();
  // The download names no folder of the machine that built it.
  const source = fileURLToPath(new URL('../..', import.meta.url)).replace(/\/$/, '');
  const leaks = ['volley.data', 'volley.js'].filter((f) => readFileSync(join(buildDir, f)).includes(source));
  check(leaks.length === 0, 'the data package holds no path of the build machine', leaks.join(', '));
  const profile = mkdtempSync(join(tmpdir(), 'volley-browser-'));
  const scratch = mkdtempSync(join(tmpdir(), 'volley-store-'));
  const native = nativeGame();
  const recorded = native ? nativeRecording(native, scratch) : null;
  let browser;
  try {
    try {
      browser = await launch(chromium, profile);
    } catch (e) {
      console.log(`browser test: skipped: chromium (${chromium}) cannot start: ${e.message}`);
      return SKIP;
    }
    const opened = Date.now();
    let page = await open(browser, url);
    const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after the page opened` +
      ` (${Date.now() - opened} ms with the browser's own start-up)`);
    check(await page.evaluate(() => !!document.querySelector('#loading.done')),
      'the loading screen is gone once the game draws');

    // Frames per second in level 1 while nothing touches it.
    const frames0 = await page.evaluate(() => Module.frames);
    const fps = await measureFps(page, 4);
    const frames1 = await page.evaluate(() => Module.frames);
    const workMs = await page.evaluate(() => [...Module.workMs].sort((a, b) => a - b));
    console.log(`level 1 runs at ${fps.toFixed(1)} frames per second; the game's own work takes ` +
      `${workMs[workMs.length >> 1].toFixed(1)} ms a frame (median), the browser's drawing the rest`);
    check(frames1 > frames0, 'the game keeps drawing frames', `${frames1 - frames0} frames`);

    const before = await savedProgress(page, scratch);
    check(before.level === 1 && before.starts === 1, 'a fresh browser starts level 1',
      `level ${before.level}, ${before.starts} level starts`);

    // The first touch asks for the whole screen; the page is laid out anew.
    let box = await (await page.$('#canvas')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.8);
    await playFor(page, 1.5);
    check(await page.evaluate(() => document.fullscreenElement === document.documentElement),
      'the first touch makes the page fill the screen');
    box = await (await page.$('#canvas')).boundingBox();

    // The log window covers the top of the screen while it is open.
    const closed = await page.screenshot({ clip: box });
    await threeFingerTap(page, box);
    await playFor(page, 1);
    const withLog = await page.screenshot({ clip: box });
    await threeFingerTap(page, box);
    await playFor(page, 1);
    const shut = await page.screenshot({ clip: box });
    const logShown = await changedShare(page, closed, withLog, 0, 0.4);
    const logGone = await changedShare(page, closed, shut, 0, 0.4);
    check(logShown > 0.3 && logGone < logShown / 3, 'a three-finger tap opens the log window and another closes it',
      `${(100 * logShown).toFixed(0)}% of the top changed, then ${(100 * logGone).toFixed(0)}%`);

    // The top band holds the HUD: level, coins and the arrows left. It keeps
    // still while nobody plays, and the arrow count changes with each shot.
    const idleStart = await page.screenshot({ clip: box });
    await playFor(page, 2.5);
    const idleEnd = await page.screenshot({ clip: box });
    const idleChange = await changedShare(page, idleStart, idleEnd, 0, 0.15);

    // Aim with the joystick: the finger lands low in the middle and pulls down.
    const centre = { x: box.x + box.width / 2, y: box.y + box.height * 0.7 };
    for (let shot = 0; shot < 3; shot++) {
      await drag(page, centre, { x: (shot - 1) * 12, y: box.height * 0.12 });
      await playFor(page, 2.5);
    }
    const png = await page.screenshot({ clip: box });
    const shotChange = await changedShare(page, idleEnd, png, 0, 0.15);
    check(idleChange < 0.002 && shotChange > 0.002, 'dragging and lifting a finger shoots arrows',
      `the HUD band changed ${(100 * idleChange).toFixed(2)}% at rest, ` +
      `${(100 * shotChange).toFixed(2)}% after three shots`);
    // A mouse plays as a finger does.
    const mouseFrom = { x: centre.x + 10, y: centre.y };
    await page.mouse.move(mouseFrom.x, mouseFrom.y);
    await page.mouse.down();
    for (let i = 1; i <= 12; i++) {
      await page.mouse.move(mouseFrom.x, mouseFrom.y + box.height * 0.12 * i / 12);
      await sleep(50);
    }
    await sleep(300);
    await page.mouse.up();
    await playFor(page, 2.5);
    const afterMouse = await page.screenshot({ clip: box });
    const mouseChange = await changedShare(page, png, afterMouse, 0, 0.15);
    check(mouseChange > 0.002, 'a mouse drag shoots too',
      `the HUD band changed ${(100 * mouseChange).toFixed(2)}%`);
    if (screenshotFile) writeFileSync(screenshotFile, png);
    const stats = await pictureStats(page, png);
    check(stats.colours >= 40 && stats.dominant < 0.7, 'the screenshot shows the game',
      `${stats.colours} colours, the commonest covers ${(100 * stats.dominant).toFixed(0)}%`);

    const played = await savedProgress(page, scratch);
    console.log(`after the shots: level ${played.level}, coins ${played.coins}, ` +
      `${played.starts} level starts queued`);

    // The page reloads: the saved progress comes back from IndexedDB.
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await playFor(page, 1);
    const reloaded = await savedProgress(page, scratch);
    check(reloaded.level === played.level && reloaded.coins === played.coins,
      'a reload keeps the level and the coins',
      `level ${reloaded.level}, coins ${reloaded.coins}`);
    check(reloaded.starts === played.starts + 1,
      'a reload keeps the stored analytics queue and adds one level start',
      `${played.starts} -> ${reloaded.starts}`);

    // The browser closes and starts again on the same profile.
    await browser.close();
    browser = await launch(chromium, profile);
    page = await open(browser, url);
    await playFor(page, 1);
    const restarted = await savedProgress(page, scratch);
    check(restarted.level === played.level && restarted.coins === played.coins &&
      restarted.starts === reloaded.starts + 1, 'a browser restart keeps the saved progress',
      `level ${restarted.level}, coins ${restarted.coins}, ${restarted.starts} level starts`);

    // A saved level other than the first survives a reload too: "?level=3"
    // sets it, and the plain address opens it again.
    await page.goto(url + '?level=3', { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await playFor(page, 1);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await playFor(page, 1);
    const third = await savedProgress(page, scratch);
    check(third.level === 3, 'a reload keeps a later level', `level ${third.level}`);

    // A browser without WebGL 2 is told so, and downloads nothing.
    const noGlLog = [];
    const requested = [];
    const noGl = await freshPage(browser, noGlLog, async (p) => {
      p.on('request', (r) => requested.push(r.url()));
      await p.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
    });
    await noGl.goto(url, { waitUntil: 'load' });
    await sleep(500);
    const noGlSays = await failureShown(noGl);
    check(noGlSays.text === 'This game needs WebGL 2 — try another browser' &&
      !requested.some((u) => /volley\.(wasm|data|js)/.test(u)),
      'without WebGL 2 the page says so and downloads nothing', noGlSays.text);
    await noGl.close();

    // A failed download is said plainly, and the retry button starts the game.
    const failLog = [];
    let failWasm = true;
    const failing = await freshPage(browser, failLog, async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => {
        if (failWasm && /volley\.wasm/.test(r.url())) r.respond({ status: 503, body: '' });
        else r.continue();
      });
    });
    await failing.goto(url + '?fps=10', { waitUntil: 'load' });
    await failing.waitForFunction(() => !document.getElementById('retry').hidden, { timeout: 30000 });
    const failSays = await failureShown(failing);
    check(failSays.text === 'Could not download volley.wasm (HTTP 503)' &&
      failSays.button === 'Retry', 'a failed download says which file and offers a retry',
      `${failSays.text} [${failSays.button}]`);
    failWasm = false;
    await failing.click('#retry');
    await failing.waitForFunction(() => Module.started, { timeout: 60000 });
    check(await failing.evaluate(() => Module.loadedShare === 1 && !!document.querySelector('#loading.done')),
      'the retry downloads the game and it starts');
    const capped = await measureFps(failing, 3);
    check(capped > 7 && capped <= 10.5, '"?fps=10" caps the page at 10 frames a second',
      `${capped.toFixed(1)} frames a second`);
    await failing.close();

    // Without IndexedDB the game plays, says once that progress is not kept,
    // and logs nothing when it saves. Level 11 is measured here, which leaves
    // the saved progress alone.
    const noDbLog = [];
    const noDb = await freshPage(browser, noDbLog, (p) => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    }));
    await noDb.goto(url + '?level=11', { waitUntil: 'load' });
    await noDb.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    const noticeText = await noDb.evaluate(() => document.getElementById('notice').textContent);
    const fps11 = await measureFps(noDb, 3);
    console.log(`level 11 runs at ${fps11.toFixed(1)} frames per second`);
    const noDbBox = await (await noDb.$('#canvas')).boundingBox();
    await drag(noDb, { x: noDbBox.x + noDbBox.width / 2, y: noDbBox.y + noDbBox.height * 0.7 },
      { x: 0, y: noDbBox.height * 0.12 });
    await playFor(noDb, 2);
    const noDbProgress = await savedProgress(noDb, scratch);
    const noDbErrors = noDbLog.filter((l) => /IndexedDB|IDBFS/.test(l));
    check(noticeText === 'progress will not be kept in this browser' && noDbProgress.level === 11 &&
      noDbErrors.length === 1 && noDbErrors[0].startsWith('warn'),
      'without IndexedDB the game plays, keeps the session\'s progress and warns once',
      `notice "${noticeText}", level ${noDbProgress.level}; ${noDbErrors.join(' | ')}`);
    check(noDbLog.some((l) => l.startsWith('log: [info]')) && !noDbLog.some((l) => /^warn\w*: \[info\]/.test(l)),
      'the game\'s info lines reach the console as plain lines, not warnings');
    await noDb.close();
    log.push(...failLog, ...noDbLog);
    await notchedPhone(browser, url);
    await updateToNewBuild(browser, scratch);
    // A native recording replays in the browser build to the same hash lines.
    if (!recorded) {
      console.log('skip the native recording replayed here: no native game (build/dev/volley or VOLLEY_NATIVE)');
    } else {
      check(recorded.levels.length === 3 && recorded.levels[0].won === false,
        'the native run plays three whole levels and loses the first',
        recorded.levels.map((l) => `${l.level} ${l.won ? 'won' : 'lost'}`).join(', '));
      const replayed = await browserReplay(browser, url + '?replay=native.rec&hash=1', recorded.rec,
        recorded.hashes.length);
      let first = 0;
      while (first < recorded.hashes.length && replayed[first] === recorded.hashes[first]) first++;
      check(first === recorded.hashes.length && replayed.length === recorded.hashes.length,
        'the browser build replays a native recording to the same hash lines',
        first === recorded.hashes.length ? `${first} lines alike` :
          `first difference at line ${first + 1}: native "${recorded.hashes[first]}", ` +
          `browser "${replayed[first] ?? 'nothing'}" (${replayed.length} lines)`);
    }

    // A recording made in the page and downloaded replays natively to the
    // hash lines the page printed as it played.
    if (native) {
      const played = await playedRecording(browser, url, scratch);
      if (check(played.file !== null, 'the page saves its run as a downloaded volley-run.rec')) {
        const rec = readFileSync(played.file, 'utf8');
        const frames = Number((/^#! frames (\d+)$/m.exec(rec) || [])[1]);
        const replayed = spawnSync(native, ['--headless', '--replay', played.file, '--state-hash', '1'],
          { stdio: ['ignore', 'pipe', 'ignore'] }).stdout.toString().split('\n').filter((l) => l.startsWith('hash '));
        const live = played.hashes.slice(0, frames);
        let first = 0;
        while (first < live.length && replayed[first] === live[first]) first++;
        check(frames > 100 && rec.includes(' down ') && first === frames && replayed.length === frames,
          'a recording downloaded from the page replays natively to the page\'s hash lines',
          first === frames ? `${frames} frames alike, ${(rec.match(/^#! resize /gm) || []).length} resizes` :
            `${frames} frames; first difference at frame ${first + 1}: page "${live[first] ?? 'nothing'}", ` +
            `native "${replayed[first] ?? 'nothing'}"`);
      }
    }

    // Offline: once the page has kept its copy, the server goes away; a
    // reload still opens the game at the saved level and a shot still flies.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const gone = new Promise((ok) => server.once('exit', ok));
    server.kill();
    await gone;
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.started, { timeout: 60000 });
    await playFor(page, 1);
    box = await (await page.$('#canvas')).boundingBox();
    const offlineBefore = await page.screenshot({ clip: box });
    await drag(page, { x: box.x + box.width / 2, y: box.y + box.height * 0.7 }, { x: 0, y: box.height * 0.12 });
    await playFor(page, 2.5);
    const offlineShot = await changedShare(page, offlineBefore, await page.screenshot({ clip: box }), 0, 0.15);
    const offline = await savedProgress(page, scratch);
    check(offline.level === 3 && offlineShot > 0.002,
      'with no server the page opens from its offline copy, keeps the save and plays a shot',
      `level ${offline.level}, the HUD band changed ${(100 * offlineShot).toFixed(2)}%`);

    const aborted = log.filter((l) => /^page error|Aborted|RuntimeError/.test(l));
    check(aborted.length === 0, 'the game ran without a crash', aborted.join(' | '));
    const errors = log.filter((l) => l.startsWith('[error]'));
    if (errors.length) console.log('the game logged errors:\n  ' + errors.join('\n  '));
  } finally {
    if (browser) await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`browser: ${failures ? 0 : 1} passed, ${failures ? 1 : 0} failed`);
  return failures ? 1 : 0;
}

function showLog() {
  console.log('the page printed:\n  ' + log.slice(-40).join('\n  '));
}

main().then((code) => {
  if (code === 1) showLog();
  process.exit(code);
}, (e) => {
  console.log('FAIL the browser test stopped: ' + (e.stack || e));
  showLog();
  console.log('browser: 0 passed, 1 failed');
  process.exit(1);
});
