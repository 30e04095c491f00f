// Plays the web build in Debian's Chromium as a phone held sideways: the menu appears, PLAY starts
// level 1, touch drags deploy units through its tutorial to the win, the progress survives a
// reload and an offline reload, and a second tab is kept from writing the same store.
//   node test-web.mjs URL [--pictures DIR]
import puppeteer from 'puppeteer-core';
import { check, finish, gameScreenHeight } from './checks.mjs';
import { PNG } from 'pngjs';
import { writeFileSync, readFileSync, appendFileSync, cpSync, mkdtempSync, rmSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const url = process.argv[2];
const pictures = process.argv.includes('--pictures') ? process.argv[process.argv.indexOf('--pictures') + 1] : null;
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const scale = phone.height / gameScreenHeight;


const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.createBrowserContext();
const page = await context.newPage();
page.on('pageerror', (e) => console.log('page error: ' + e.message));
page.on('console', (m) => { if (m.type() === 'error') console.log('console: ' + m.text()); });
await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });

const read = (selector) => page.evaluate((s) => (window.Module && Module.calledRun ? Module.ccall('roadhold_read', 'string', ['string'], [s]) : ''), selector);
async function waitFor(selector, wanted, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await read(selector).catch(() => '');
    if (value === String(wanted)) return true;
    if (Date.now() > end) { console.log(`  ${selector} is "${value}", waited for "${wanted}"`); return false; }
    await new Promise((r) => setTimeout(r, 200));
  }
}
// A point of the game's screen: x from the centre, y from the bottom, in logical pixels.
const at = (x, y) => ({ x: phone.width / 2 + x * scale, y: phone.height - y * scale });
async function tap(x, y) {
  const p = at(x, y);
  await page.touchscreen.tap(p.x, p.y);
}
async function drag(from, to) {
  const a = at(...from), b = at(...to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 8; i++) {
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / 8, a.y + ((b.y - a.y) * i) / 8);
    await new Promise((r) => setTimeout(r, 60));
  }
  await new Promise((r) => setTimeout(r, 300));
  await page.touchscreen.touchEnd();
}
async function picture(name) {
  const png = PNG.sync.read(await page.screenshot());
  if (pictures) writeFileSync(`${pictures}/${name}.png`, PNG.sync.write(png));
  return png;
}
function pixel(png, x, y) {
  const i = (Math.round(y * phone.deviceScaleFactor) * png.width + Math.round(x * phone.deviceScaleFactor)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}
function colours(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += 4 * 97) seen.add((png.data[i] >> 4) * 256 + (png.data[i + 1] >> 4) * 16 + (png.data[i + 2] >> 4));
  return seen.size;
}
const near = (c, want, tol) => c.every((v, i) => Math.abs(v - want[i]) <= tol);
async function fps(seconds) {
  return page.evaluate((s) => new Promise((done) => {
    let frames = 0; const end = performance.now() + s * 1000;
    (function tick() { frames++; if (performance.now() < end) requestAnimationFrame(tick); else done(frames / s); })();
  }), seconds);
}

// The page over the game (loading, or what stopped it), as the player reads it.
const statusText = (p) => p.evaluate(() => { const s = document.getElementById('status'); return s.style.display === 'none' ? '' : s.innerText; });
async function waitForText(p, pattern, seconds) {
  const end = Date.now() + seconds * 1000;
  let text = '';
  while (Date.now() < end) {
    text = await statusText(p).catch(() => '');
    if (pattern.test(text)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  console.log(`  the page says "${text.replace(/\n+/g, ' / ')}"`);
  return false;
}
// A phone that has never opened the game: its own storage, caches and service worker.
async function freshPage() {
  const ctx = await browser.createBrowserContext();
  const p = await ctx.newPage();
  await p.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
  return [ctx, p];
}

// ---- first start ------------------------------------------------------------------------
const start = Date.now();
await page.goto(url, { waitUntil: 'load' });
const loaded = Date.now();
check(await waitFor('GameManager.currentLevel', 1, 90), 'the menu appears on a first start at level 1');
const menuAt = Date.now();
check(await waitFor('prefs.moneyCount', 100, 10), 'the first start stores the starting money');
await new Promise((r) => setTimeout(r, 1500));
const menu = await picture('web_menu');
check(colours(menu) > 40, `the canvas is drawn (${colours(menu)} colours)`);
// PLAY sits at the bottom centre in the game's olive; the sky above the title is blue-grey.
const play = pixel(menu, at(-120, 185).x, at(-120, 185).y);
check(play[1] > play[2] + 30 && play[1] > 90, `the PLAY button is olive (${play})`);
const sky = pixel(menu, at(0, 1060).x, at(0, 1060).y);
check(sky[2] > sky[0] && sky[2] > 100, `the sky is drawn above the title (${sky})`);
const fpsHigh = await fps(3);
// What a first start downloads: the page's files and the service worker's copy of them for offline.
await page.evaluate(() => navigator.serviceWorker.ready);
await new Promise((r) => setTimeout(r, 1000));
const sent = Number(await (await fetch(new URL('/.sent', url))).text());
check(sent < 2 * 1024 * 1024, `a first start downloads under 2 MB (${(sent / 1024).toFixed(0)} KB)`);

// ---- level 1 by touch ---------------------------------------------------------------------
await tap(0, 185);
check(await waitFor('/Battle.activeSelf', true, 20), 'a tap on PLAY starts the battle');
check(await waitFor('/Level1.activeSelf', true, 5), 'level 1 is on the field');
// The tutorial asks for a unit before each wave and for >> to send it.
// In front of the base, beside the road's last stretch.
const spots = [[-220, 820], [220, 820], [-380, 760], [380, 900]];
let deployed = 0;
let battlePictured = false;
const end = Date.now() + 240 * 1000;
while (Date.now() < end && (await read('prefs.currentLevel')) !== '2') {
  if ((await read('/Battle/Canvas/Tutorial/Step2.activeInHierarchy')) === 'true' ||
      (await read('/Battle/Canvas/Tutorial/Step4.activeInHierarchy')) === 'true') {
    await drag([-300, 240], spots[deployed % spots.length]);
    deployed++;
    await new Promise((r) => setTimeout(r, 800));
  } else if ((await read('/Battle/Canvas/Tutorial/Step3.activeInHierarchy')) === 'true') {
    await tap(phone.width / scale / 2 - 215, 865);  // >> sits 215 px in from the right edge
    await new Promise((r) => setTimeout(r, 800));
  } else {
    await new Promise((r) => setTimeout(r, 300));
  }
  if (deployed === 2 && !battlePictured) {
    battlePictured = true;
    await picture('web_battle');
  }
}
check(Number(await read('CardManager.armyHealthControllers.count')) >= 1, `touch drags deployed units (${deployed})`);
check((await read('prefs.currentLevel')) === '2', 'level 1 is won and level 2 stored');
const money = await read('prefs.moneyCount');
check(Number(money) > 100, `the win paid money (${money})`);
await new Promise((r) => setTimeout(r, 1500));

// ---- the progress outlives the page -------------------------------------------------------
await page.reload({ waitUntil: 'load' });
check(await waitFor('GameManager.currentLevel', 2, 90), 'after a reload the menu is at level 2');
check(await waitFor('GameManager.moneyCount', money, 5), `after a reload the money is ${money}`);
await page.evaluate(() => navigator.serviceWorker.ready);
await page.setOfflineMode(true);
await page.reload({ waitUntil: 'load' });
check(await waitFor('GameManager.currentLevel', 2, 90), 'offline, the service worker still starts the game');
await page.setOfflineMode(false);

// ---- one writer ---------------------------------------------------------------------------
const second = await context.newPage();
await second.goto(url, { waitUntil: 'load' });
await new Promise((r) => setTimeout(r, 2000));
const told = await second.evaluate(() => document.getElementById('status').textContent);
check(/another tab/.test(told), 'a second tab is told the game is open elsewhere and does not start');
await second.close();

// ---- figures ------------------------------------------------------------------------------
await page.emulate({ viewport: { ...phone, deviceScaleFactor: 1 }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
await page.reload({ waitUntil: 'load' });
await waitFor('GameManager.currentLevel', 2, 90);
const fpsLow = await fps(3);
console.log(`figures: first start ${(sent / 1024).toFixed(0)} KB, page load ${loaded - start} ms, menu after ${menuAt - start} ms; ` +
            `fps at DPR 3 ${fpsHigh.toFixed(1)}, at DPR 1 ${fpsLow.toFixed(1)} (headless software WebGL2)`);

// ---- the back button pauses a battle ----------------------------------------------------------
await tap(0, 185);
check(await waitFor('GameManager.mainGameIsRunning', true, 20), 'a tap on PLAY starts level 2');
await page.goBack();
check(await waitFor('GameManager.gameIsPaused', true, 5), 'the back button pauses the battle');
await page.goBack();
check(await waitFor('GameManager.gameIsPaused', false, 5), 'the back button again resumes it');

// ---- the graphics taken away ------------------------------------------------------------------
await page.evaluate(() => document.getElementById('canvas')?.getContext('webgl2')?.getExtension('WEBGL_lose_context')?.loseContext());
check(await waitForText(page, /graphics were lost[\s\S]*progress is kept/, 5), 'a lost WebGL context is told, with the progress kept');

// ---- starts that cannot go on: the page says why and what to try -----------------------------
const stops = [
  { what: 'WebGL 2 missing', picture: 'web_no_webgl', says: /needs WebGL 2[\s\S]*hardware acceleration/,
    // As a browser run with --disable-webgl2: no WebGL 2 context for any canvas.
    before: (p) => p.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };
    }) },
  { what: 'the game\'s code cut off', says: /could not be downloaded[\s\S]*roadhold\.wasm/,
    before: async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith('/roadhold.wasm') ? r.abort('connectionreset') : r.continue()));
    } },
  // Private browsing in some browsers: IndexedDB refuses to open, or is not there at all.
  { what: 'storage refused', says: /cannot keep your progress[\s\S]*SecurityError[\s\S]*Play without saving/,
    before: (p) => p.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    }),
    after: async (p) => {
      await p.tap('#action');
      check(await p.waitForFunction(() => Module.calledRun, { timeout: 30000 }).then(() => true, () => false), 'storage refused: "Play without saving" starts the game');
    } },
  { what: 'storage missing', says: /cannot keep your progress[\s\S]*Play without saving/,
    before: (p) => p.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })) },
];
for (const stop of stops) {
  const [ctx, p] = await freshPage();
  await stop.before(p);
  await p.goto(url, { waitUntil: 'load' });
  check(await waitForText(p, stop.says, 20), `${stop.what}: the page says so`);
  if (stop.picture && pictures) await p.screenshot({ path: `${pictures}/${stop.picture}.png` });
  if (stop.after) await stop.after(p);
  await ctx.close();
}

// ---- a slow network: the bar moves --------------------------------------------------------------
{
  const [ctx, p] = await freshPage();
  const cdp = await p.createCDPSession();
  await cdp.send('Network.enable');
  // About a 3G phone's 3 Mbit/s: the first start takes a few seconds.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024 });
  await p.goto(url, { waitUntil: 'load' });
  const seen = [];
  let pictured = false;
  const end = Date.now() + 20000;
  while (Date.now() < end) {
    const [percent, text] = await p.evaluate(() => [document.getElementById('status').dataset.percent, document.getElementById('text').textContent]);
    if (percent !== undefined && Number(percent) !== seen[seen.length - 1]) seen.push(Number(percent));
    if (!pictured && Number(percent) >= 40) {
      pictured = true;
      if (pictures) await p.screenshot({ path: `${pictures}/web_download.png` });
      check(/Downloading Roadhold: [\d.]+ [KM]B of [\d.]+ [KM]B \(\d+ %\)/.test(text), `the bar says the bytes and the percent ("${text}")`);
    }
    if (Number(percent) === 100) break;
    await new Promise((r) => setTimeout(r, 150));
  }
  const moving = seen.filter((v) => v > 0 && v < 100);
  check(moving.length >= 4 && seen.every((v, i) => i === 0 || v > seen[i - 1]) && seen[seen.length - 1] === 100,
        `throttled, the download bar moves up to 100 % (${seen.join(' ')})`);
  await ctx.close();
}

// ---- a new version reaches the player only whole -------------------------------------------------
{
  // Version B: the game's script and code changed (a comment; a custom section of the module), the
  // page restamped as the build does it.
  const work = mkdtempSync(join(tmpdir(), 'roadhold-versions-'));
  const site = new URL('../../build-web/site/', import.meta.url).pathname;
  const [a, b, served] = ['a', 'b', 'served'].map((n) => join(work, n));
  cpSync(site, a, { recursive: true });
  cpSync(site, b, { recursive: true });
  appendFileSync(join(b, 'roadhold.js'), '\n// version B\n');
  const name = Buffer.from('roadhold-version');
  appendFileSync(join(b, 'roadhold.wasm'), Buffer.concat([Buffer.from([0, name.length + 2, name.length]), name, Buffer.from('B')]));
  for (const f of ['roadhold.js', 'roadhold.wasm']) writeFileSync(join(b, f + '.gz'), gzipSync(readFileSync(join(b, f))));
  execFileSync('python3', [new URL('../stamp-site.py', import.meta.url).pathname, b]);
  const hash = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
  const versionOf = {};
  for (const [v, dir] of [['A', a], ['B', b]]) for (const f of ['roadhold.js', 'roadhold.wasm']) versionOf[hash(join(dir, f))] = v;
  const serve = (dir) => cpSync(dir, served, { recursive: true });
  serve(a);
  const server = spawn('python3', [new URL('../serve.py', import.meta.url).pathname, served, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((done) => server.stdout.once('data', (d) => done(String(d).trim())));
  const [ctx, p] = await freshPage();
  // Which version each of the game's files came from, as the page received them.
  let got = [];
  p.on('response', async (r) => {
    if (!/roadhold\.(js|wasm)$/.test(r.url())) return;
    const body = await r.buffer().catch(() => null);
    got.push((body && versionOf[createHash('sha256').update(body).digest('hex')]) || '?');
  });
  // The files of one start, from navigating (go) to the game running.
  const started = async (what, go) => {
    got = [];
    await go();
    const ok = await p.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 }).then(() => true, () => false);
    // The bodies are read after the responses arrive.
    for (let i = 0; i < 50 && got.length < 2; i++) await new Promise((r) => setTimeout(r, 200));
    return ok && got.length === 2 ? got.join('') : `${what}: ${got.join('') || 'nothing'}`;
  };
  const note = () => p.evaluate(() => !document.getElementById('update').hidden);
  const waitForNote = (seconds) => p.waitForFunction(() => !document.getElementById('update').hidden, { timeout: seconds * 1000 }).then(() => true, () => false);
  const first = await started('first start', () => p.goto(address, { waitUntil: 'load' }));
  check(first === 'AA', `version A starts (${first})`);
  await p.evaluate(() => navigator.serviceWorker.ready);
  serve(b);
  const reloaded = await started('reload', () => p.reload({ waitUntil: 'load' }));
  check(reloaded === 'AA', `with B served, a reload still starts the whole of A (${reloaded})`);
  const offered = await waitForNote(30);
  if (!offered) console.log('  the service worker: ' + await p.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return JSON.stringify({ controlled: !!navigator.serviceWorker.controller, active: reg?.active?.state, waiting: reg?.waiting?.state, installing: reg?.installing?.state });
  }));
  check(offered, 'the note offers the new version');
  check((await started('second reload', () => p.reload({ waitUntil: 'load' }))) === 'AA' && (await waitForNote(10)),
        'a second reload without the tap: still the whole of A, and the note again');
  const tapped = await started('after the tap', () => Promise.all([p.waitForNavigation({ waitUntil: 'load', timeout: 20000 }), p.tap('#update')]).catch((e) => console.log('  ' + e.message)));
  check(tapped === 'BB', `a tap on the note starts the whole of B (${tapped})`);
  check(!(await note()), 'and the note is gone');
  server.kill();
  await ctx.close();
  rmSync(work, { recursive: true, force: true });
}

// ---- the home-screen icons -----------------------------------------------------------------------
{
  const manifest = await (await fetch(new URL('manifest.webmanifest', url))).json();
  const wanted = new Set(['192x192 any', '512x512 any', '512x512 maskable']);
  for (const icon of manifest.icons) {
    const png = PNG.sync.read(Buffer.from(await (await fetch(new URL(icon.src, url))).arrayBuffer()));
    const size = `${png.width}x${png.height}`;
    check(size === icon.sizes && icon.type === 'image/png', `${icon.src} is the ${icon.sizes} PNG the manifest names (${size})`);
    // A launcher cuts a maskable icon to its own shape: a transparent corner would show as a hole.
    if (icon.purpose === 'maskable') check(png.data.every((v, i) => i % 4 !== 3 || v === 255), `${icon.src} is opaque to the edges`);
    wanted.delete(`${icon.sizes} ${icon.purpose}`);
  }
  check(wanted.size === 0, `the manifest has the install icons${wanted.size ? ' (missing ' + [...wanted].join(', ') + ')' : ''}`);
  const apple = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
  const touch = PNG.sync.read(Buffer.from(await (await fetch(apple)).arrayBuffer()));
  check(touch.width === 180 && touch.height === 180, `the apple-touch-icon is 180 x 180 (${touch.width} x ${touch.height})`);
}
await browser.close();
finish('web test');
