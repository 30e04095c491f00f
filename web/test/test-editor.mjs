// Drives the level editor in Debian's Chromium as a phone held sideways: level 2 opened and a road
// point dragged by a finger; then a level made afresh in its place: things placed, a wave added, a
// road cut to one point shows the checker's error beside it until it is mended, the level played
// to a win in the same page, exported and accepted by the desktop checker in a content folder; a
// broken import named in the checker's words.
//   node test-editor.mjs URL ROADHOLD_BINARY [--pictures DIR]
import puppeteer from 'puppeteer-core';
import { check, finish, gameScreenHeight } from './checks.mjs';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync, existsSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const url = process.argv[2];
const binary = process.argv[3];
const pictures = process.argv.includes('--pictures') ? process.argv[process.argv.indexOf('--pictures') + 1] : null;
const content = new URL('../../content/', import.meta.url).pathname;
const phone = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const scale = phone.height / gameScreenHeight;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.createBrowserContext();
const page = await context.newPage();
page.on('pageerror', (e) => console.log('page error: ' + e.message));
page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') console.log('console: ' + m.text()); });
await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
const work = mkdtempSync(join(tmpdir(), 'roadhold-editor-'));

const summary = () => page.$eval('#summary', (e) => e.textContent);
const errorsBeside = (path) => page.evaluate((p) => [...document.querySelectorAll(`#panel [data-path="${p}"] .err`)].map((e) => e.textContent), path);
const allErrors = () => page.evaluate(() => [...document.querySelectorAll('#panel .err')].map((e) => e.textContent));
const centre = (selector) => page.$eval(selector, (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
async function picture(name) { if (pictures) await page.screenshot({ path: `${pictures}/${name}.png` }); }
async function fingerDrag(from, to) {
  await page.touchscreen.touchStart(from[0], from[1]);
  for (let i = 1; i <= 8; i++) {
    await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8);
    await sleep(40);
  }
  await page.touchscreen.touchEnd();
}
// Where a point of the field is drawn on the page.
const screenOf = (world) => page.evaluate((w) => {
  const s = project(w), m = document.getElementById('view').getScreenCTM();
  return [m.a * s[0] + m.c * s[1] + m.e, m.b * s[0] + m.d * s[1] + m.f];
}, world);
async function tapAt(p) { await page.touchscreen.tap(p[0], p[1]); }

// ---- level 2 opens, and every shipped level passes the checker in the module ---------------------
await page.goto(new URL('editor.html?level=2', url).href, { waitUntil: 'load' });
await page.waitForFunction(() => document.getElementById('summary').textContent !== '', { timeout: 90000 });
check(/No errors/.test(await summary()), `level 2 opens without errors ("${await summary()}")`);
const shippedClean = await page.evaluate(() => {
  const bad = [];
  for (let n = 1; n <= 30; n++) {
    number = n;
    if (check(shipped[n]).length) bad.push(n);
  }
  number = 2;
  return bad;
});
check(shippedClean.length === 0, `the module's checker passes every shipped level (${shippedClean.join(' ') || 'all'})`);
check(await page.evaluate(() => canonical(shipped[2]) === shipped[2]), 'the module writes level 2 back byte for byte');

// ---- a finger drags a road point ----------------------------------------------------------------
const before = await page.evaluate(() => level.roads[0].points[2].slice());
const handle = await centre('#view [data-path="roads[0].points[2]"]');
await fingerDrag(handle, [handle[0] + 30, handle[1] - 10]);
const after = await page.evaluate(() => level.roads[0].points[2].slice());
check(after[0] > before[0] + 2 && after[2] > before[2], `the dragged point moved on the field (${before} -> ${after})`);
check(/No errors/.test(await summary()), 'the moved road is still a sound level');
const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('roadhold-editor-level-2')).roads[0].points[2]);
check(JSON.stringify(kept) === JSON.stringify(after), 'the edit is kept in the browser\'s storage');

// ---- a level made from scratch in the place of level 2 ---------------------------------------------
await page.tap('#fresh');
check((await page.evaluate(() => level.roads.length === 1 && level.waves.length === 1)) && /No errors/.test(await summary()),
      'Start afresh gives a sound level of one road and one wave');
const placed = [['tree', [20, 0, 30]], ['rock', [-20, 0, 40]], ['emplacement', [7, 0, 16]], ['mine', [0, 0, 24]]];
for (const [tool, where] of placed) {
  await page.tap(`button.tool[data-tool="${tool}"]`);
  await tapAt(await screenOf(where));
}
const things = await page.evaluate(() => [level.scenery.map((n) => n.prefab).join(' '), level.emplacements.map((n) => n.prefab).join(' '), level.minePlaces.length]);
check(things[0] === 'scenery/tree scenery/rock' && things[1] === 'army/machine_gun' && things[2] === 1,
      `a finger places a tree, a rock, a machine gun and a mine place (${things.join(', ')})`);
await page.tap('#addWave');
check((await page.evaluate(() => level.waves.length)) === 2 && (await page.$('#panel tr[data-path="waves[1]"]')) !== null,
      'Add a wave puts a second wave in the list');
await page.select('#panel tr[data-path="waves[1]"] select', 'carrier');
check((await page.evaluate(() => level.waves[1].enemy)) === 'carrier', 'the new wave\'s kind is chosen from the roster');

// ---- a road of one point: the checker's error beside it, gone when mended ------------------------
await page.tap('button.tool[data-tool="move"]');
await tapAt(await centre('#view [data-path="roads[0].points[1]"]'));
await page.tap('#remove');
const oneRoad = 'levels/2.json: roads[0].points: a road needs at least two points';
const beside = await errorsBeside('roads[0]');
check(beside.includes(oneRoad), `a road of one point shows the checker's error beside it (${beside.join(' / ') || 'none'})`);
check(await page.$eval('#playButton', (b) => b.disabled) && await page.$eval('#export', (b) => b.disabled),
      'a level with an error can be neither played nor exported');
check(await page.$eval('#view [data-path="roads[0]"]', (e) => e.classList.contains('bad')), 'the road is marked on the field');
await picture('editor_error');
await page.tap('#panel [data-path="roads[0]"] button');  // Draw
await tapAt(await screenOf([-6, 0, 30]));
await tapAt(await screenOf([0, 0, 5]));
check((await errorsBeside('roads[0]')).length === 0 && /No errors/.test(await summary()), 'new points mend the road and the error goes');
check((await page.evaluate(() => level.roads[0].points.length)) === 3, 'the road has the three points drawn');
await page.tap('button.tool[data-tool="move"]');
await picture('editor');
await page.click('#battleView');
await picture('editor_battle_camera');
check((await page.$$('#view [data-path^="roads[0].points"]')).length === 3, 'the battle camera view draws the road points');
// A thing dragged through the battle camera lands on the ground where the finger left it.
const gun = await centre('#view [data-path="emplacements[0]"]');
const drop = [gun[0] + 25, gun[1] + 15];
await fingerDrag(gun, drop);
const landed = await screenOf(await page.evaluate(() => level.emplacements[0].position));
check(Math.hypot(landed[0] - drop[0], landed[1] - drop[1]) < 3 && (await page.evaluate(() => level.emplacements[0].position[1])) === 0,
      `dragged in the battle camera view, the machine gun lands under the finger (${landed.map(Math.round)} against ${drop})`);
await page.click('#battleView');

// ---- played in the same page, to its end -------------------------------------------------------
await page.tap('#playButton');
const state = () => page.evaluate(() => JSON.parse(Module.ccall('roadhold_battle_state', 'string', [], [])));
const running = await page.waitForFunction(() => { try { return JSON.parse(Module.ccall('roadhold_battle_state', 'string', [], [])).running; } catch (e) { return false; } },
  { timeout: 120000 }).then(() => true, () => false);
check(running, 'Play runs the edited level in the page');
check((await state()).level === 2, 'as level 2');
const read = (s) => page.evaluate((k) => Module.ccall('roadhold_read', 'string', ['string'], [k]), s);
const waves = await read('/Level2:EnemySpawner.waveEnemyCount.count');
check(waves === '2', `with the added wave (${waves} waves)`);
// Units deployed by touch from the hand, in front of the base beside the roads' last stretch.
const at = (x, y) => [phone.width / 2 + x * scale, phone.height - y * scale];
const spots = [[-220, 820], [220, 820], [-380, 760], [380, 900], [0, 700]];
let deployed = 0, pictured = false;
const end = Date.now() + 240 * 1000;
while (Date.now() < end && !(await page.evaluate(() => document.body.dataset.result))) {
  const coins = Number(await read('GameManager.coinCount'));
  if (coins >= 60 && deployed < 8) {
    await fingerDrag(at(-300, 240), at(...spots[deployed % spots.length]));
    deployed++;
  }
  if (deployed === 2 && !pictured) { pictured = true; await picture('editor_play'); }
  await sleep(700);
}
const result = JSON.parse((await page.evaluate(() => document.body.dataset.result)) || '{}');
check(result.won === true, `the level is played to a win with touch drags (${JSON.stringify(result)}, ${deployed} units)`);
await page.waitForFunction(() => document.getElementById('play').hidden, { timeout: 10000 }).catch(() => {});
const told = await page.$eval('#result', (e) => e.textContent).catch(() => '');
check(/won, \d stars? in \d+:\d\d, base health \d+ %/.test(told), `the editor comes back with the result ("${told}")`);

// ---- the game's autoplay players, headless in a worker ------------------------------------------------
await page.tap('#autoplay');
const auto = await page.waitForFunction(() => document.body.dataset.autoplay, { timeout: 180000 }).then((h) => h.jsonValue(), () => '');
check(/good: seed 1 level 2: (won|lost)[^\n]*\nweak: seed 1 level 2: (won|lost)/.test(auto),
      `Autoplay shows the good and the weak player's result lines (${auto.replace(/\n/g, ' / ')})`);

// ---- export, and the desktop checker takes the file -------------------------------------------------
const downloads = join(work, 'downloads');
mkdirSync(downloads);
const cdp = await browser.target().createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
await page.tap('#export');
for (let i = 0; i < 50 && !existsSync(join(downloads, '2.json')); i++) await sleep(100);
const exported = existsSync(join(downloads, '2.json')) ? readFileSync(join(downloads, '2.json'), 'utf8') : '';
check(exported !== '' && JSON.parse(exported).waves.length === 2 && JSON.parse(exported).emplacements.length === 1, 'Export downloads 2.json with the edits');
check(exported === (await page.evaluate(() => canonical(JSON.stringify(level)))), 'in the level writer\'s layout');
const folder = join(work, 'content');
mkdirSync(join(folder, 'levels'), { recursive: true });
for (const name of readdirSync(content)) if (name !== 'levels') symlinkSync(join(content, name), join(folder, name));
for (let n = 1; n <= 30; n++) if (n !== 2) symlinkSync(join(content, 'levels', `${n}.json`), join(folder, 'levels', `${n}.json`));
writeFileSync(join(folder, 'levels', '2.json'), exported);
const desktop = spawnSync(binary, ['--check-content', '--content', folder], { encoding: 'utf8' });
check(desktop.status === 0, `roadhold --check-content accepts the exported level (${(desktop.stdout + desktop.stderr).trim()})`);

// ---- a broken import: the checker's own message ----------------------------------------------------
const broken = join(work, 'broken.json');
writeFileSync(broken, '{\n  "palette": "summer",\n  "firstCoins": 170,,\n}\n');
const input = await page.$('#import');
await input.uploadFile(broken);
await page.waitForFunction(() => /error/.test(document.getElementById('summary').textContent), { timeout: 5000 }).catch(() => {});
const said = await allErrors();
check(said.includes("levels/2.json: line 3, column 21: syntax error while parsing object key - unexpected ','; expected string literal"),
      `a broken import shows the checker's message (${said.join(' / ')})`);
await picture('editor_import');

await browser.close();
rmSync(work, { recursive: true, force: true });
finish('editor test');
