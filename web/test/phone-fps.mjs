// The web build's frame rate in a level-1 battle on a phone held sideways (844 x 390 points at a
// pixel ratio of 2; the page caps the ratio the game sees at 1 below ?quality=high), in Debian's
// headless Chromium with software WebGL2 (SwiftShader). Deploys two units through the tutorial
// and sends the wave, then counts the page's animation frames for a few seconds and prints the
// frame times' median and 95th percentile.
//   node phone-fps.mjs URL [--quality low|high] [--seconds S] [--dpr R]   (R: the pixel ratio, default 2)
// (bench/phone-fps serves the build and runs this on four cores.)
import puppeteer from 'puppeteer-core';

const argument = (name, fallback) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : fallback);
const quality = argument('--quality', '');
const seconds = Number(argument('--seconds', '8'));
const url = new URL(process.argv[2]);
if (quality) url.searchParams.set('quality', quality);
const phone = { width: 844, height: 390, deviceScaleFactor: Number(argument('--dpr', '2')), isMobile: true, hasTouch: true, isLandscape: true };
const scale = phone.height / 1080;  // the game's screen is 1080 logical pixels high, origin bottom left

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
  const read = (s) => page.evaluate((q) => (window.Module && Module.calledRun ? Module.ccall('roadhold_read', 'string', ['string'], [q]) : ''), s);
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  async function waitFor(selector, wanted, limit) {
    const end = Date.now() + limit * 1000;
    while ((await read(selector).catch(() => '')) !== String(wanted)) {
      if (Date.now() > end) throw new Error(`${selector} never became ${wanted}`);
      await sleep(200);
    }
  }
  const at = (x, y) => ({ x: phone.width / 2 + x * scale, y: phone.height - y * scale });
  async function drag(from, to) {
    const a = at(...from), b = at(...to);
    await page.touchscreen.touchStart(a.x, a.y);
    for (let i = 1; i <= 8; i++) {
      await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / 8, a.y + ((b.y - a.y) * i) / 8);
      await sleep(60);
    }
    await sleep(300);
    await page.touchscreen.touchEnd();
  }
  const step = (n) => read(`/Battle/Canvas/Tutorial/Step${n}.activeInHierarchy`);

  await page.goto(url.href, { waitUntil: 'load' });
  await waitFor('GameManager.currentLevel', 1, 120);
  await sleep(1500);
  const play = at(0, 185);
  await page.touchscreen.tap(play.x, play.y);
  await waitFor('/Battle.activeSelf', true, 30);
  // Two units down and the wave sent: the battle then runs without the tutorial's pauses.
  const spots = [[-220, 820], [220, 820]];
  let deployed = 0, sent = false;
  const end = Date.now() + 90 * 1000;
  while (Date.now() < end && !sent) {
    if (deployed < 2 && ((await step(2)) === 'true' || (await step(4)) === 'true')) {
      await drag([-300, 240], spots[deployed++]);
    } else if ((await step(3)) === 'true') {
      const fast = at(phone.width / scale / 2 - 215, 865);
      await page.touchscreen.tap(fast.x, fast.y);
      sent = deployed >= 2;
    }
    await sleep(400);
  }
  await sleep(2000);
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
  const times = await page.evaluate((s) => new Promise((done) => {
    const gaps = []; let last = 0; const stop = performance.now() + s * 1000;
    (function tick(now) {
      if (last) gaps.push(now - last);
      last = now;
      if (now < stop) requestAnimationFrame(tick); else done(gaps);
    })(performance.now());
  }), seconds);
  if (process.argv.includes('--profile')) {
    // Where the page's main thread spends a frame: self time by function, the top 25.
    const cdp = await page.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
    await new Promise((r) => setTimeout(r, 3000));
    const { profile } = await cdp.send('Profiler.stop');
    const self = new Map();
    const dt = profile.timeDeltas, ids = profile.samples;
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    for (let i = 0; i < ids.length; i++) {
      const f = byId.get(ids[i]).callFrame;
      const name = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}`;
      self.set(name, (self.get(name) || 0) + (dt[i] || 0) / 1000);
    }
    for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`  ${ms.toFixed(0).padStart(6)} ms  ${name}`);
  }
  times.sort((a, b) => a - b);
  const at50 = times[Math.floor(times.length * 0.5)], at95 = times[Math.min(times.length - 1, Math.floor(times.length * 0.95))];
  const units = await read('CardManager.armyHealthControllers.count');
  console.log(`phone level 1, canvas ${canvas}, quality ${quality || 'default'}, ${units} units out: ${times.length} frames in ${seconds} s, ` +
              `frame time p50 ${at50.toFixed(1)} ms (${(1000 / at50).toFixed(1)} fps), p95 ${at95.toFixed(1)} ms (${(1000 / at95).toFixed(1)} fps)`);
} finally {
  await browser.close();
}
