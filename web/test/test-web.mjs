// Plays the web build in Debian's Chromium as a phone held sideways: the menu appears, PLAY starts
// level 1, touch drags deploy units through its tutorial to the win, the progress survives a
// reload and an offline reload, and a second tab is kept from writing the same store.
//   node test-web.mjs URL [--pictures DIR]
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { writeFileSync } from 'node:fs';

const url = process.argv[2];
const pictures = process.argv.includes('--pictures') ? process.argv[process.argv.indexOf('--pictures') + 1] : null;
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
// The game's screen is 1080 logical pixels high, origin bottom left; its width follows the page.
const scale = phone.height / 1080;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
  return ok;
}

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
await browser.close();
console.log(failures ? `web test: ${failures} failed` : 'web test: all passed');
process.exit(failures ? 1 : 0);
