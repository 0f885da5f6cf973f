// The browser tests: the site of scripts/build-web.sh played in two engines,
// headless Chromium (over the DevTools protocol) and Firefox ESR in a window
// (over WebDriver BiDi; headless Firefox gets no WebGL here, so it needs a
// display: tests/web/run.sh gives it Xvfb). Each test opens the page and waits
// on console lines (the game's trace and log, one line each); puppeteer's
// evaluate is never used to drive the game, since it runs with a user gesture
// and would hide autoplay faults. A test that needs what one engine lacks (the
// DevTools protocol) is skipped there, with the reason. Firefox's sounds play
// on the sound device tests/web/run.sh starts for the run; without it its
// sound cases are skipped, and under CI=true fail.
//   node tests/web/browser-tests.mjs [--out DIR] [--browser chromium|firefox] [FILTER]
// Run through tests/web/run.sh, which installs puppeteer-core and bounds the time.
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { crc32 } from 'node:zlib';
import { createHash } from 'node:crypto';
import {
  audioDevice, closeBrowser, Console as ConsoleLines, forward, frames, launchChromium, launchFirefox, parseArgs,
  repo, startServer, viewport, withTimeout,
} from './harness.mjs';

// A folder of this process's own, so that copies of the run never share one.
const { outDir, filter, only } = parseArgs(process.argv.slice(2), {
  suite: 'browser tests', file: 'browser-tests.mjs', outDir: path.join(repo, 'build-web', `test-out-${process.pid}`),
});
mkdirSync(outDir, { recursive: true });
// Under CI=true a case that cannot run on this machine fails with its reason.
const onCI = process.env.CI === 'true';
const testSite = path.join(repo, 'build-web', 'test-site');

// --- the servers and the browsers, all stopped by pid at the end ---------------
// A server in front of the site for the tests that play a network's faults:
// a file held back until the test releases it, failed a number of times, or
// served changed; or every reply without a header. Everything else passes
// through as the site serves it.
async function startFaultyServer(target) {
  const rules = new Map();  // path -> { held, fail, status, body }
  const dropped = new Set();  // headers no reply carries
  const rule = (p) => rules.get(p) || rules.set(p, {}).get(p);
  const server = http.createServer(async (req, res) => {
    const pathname = new URL(req.url, target).pathname;
    const r = rules.get(pathname) || {};
    if (r.held) await r.held;
    if (r.fail > 0) {
      --r.fail;
      res.writeHead(r.status || 503, { 'Content-Type': 'text/plain' });
      return res.end('failed by the test\n');
    }
    const changed = r.body && ((whole, up) => {
      const body = Buffer.from(r.body(whole));
      res.writeHead(up.statusCode, { ...up.headers, 'content-length': body.length });
      res.end(body);
    });
    forward(target, req, res, { whole: changed, dropped });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Holds the file back; the returned function lets it go.
    hold(p) {
      let release;
      rule(p).held = new Promise((resolve) => { release = resolve; });
      return () => { delete rule(p).held; release(); };
    },
    fail(p, times = 1, status = 503) { Object.assign(rule(p), { fail: times, status }); },
    change(p, body) { rule(p).body = body; },
    clear(p) { rules.delete(p); },
    // Sends every reply without this header (a lower-case name), as a plainer host would.
    dropHeader(name) { dropped.add(name); },
    close() { server.closeAllConnections(); server.close(); },
  };
}

// The two engines, and what each cannot do (a test that needs it is skipped there).
// What the machine lacks rather than the engine (machineLimits) is a failure
// under CI=true instead.
// launch({ webgl: false }) starts a browser of the engine with WebGL turned off;
// launch({ coarsePointer: true }) one whose pointer is a finger's, "(pointer: coarse)",
// for the tests of a phone or tablet (`coarsePointer: true`), where the engine cannot
// emulate that per page (`coarsePointerByLaunch`).
const machineLimits = new Set(['audio']);
const engines = [
  {
    name: 'chromium',
    launch: ({ webgl = true } = {}) => launchChromium([
      // The desktop's default: audio only after a gesture in the page.
      '--autoplay-policy=document-user-activation-required',
      ...(webgl ? [] : ['--disable-webgl']),
    ]),
    lacks: {
      // Seen here, not understood: once a service worker is installed, updating it
      // (a new sw.js) closes the page's DevTools target in this headless Chromium.
      serviceWorkerUpdate: 'updating an installed service worker closes the page\'s DevTools target in headless Chromium here',
    },
  },
  {
    name: 'firefox',
    launch: ({ webgl = true, coarsePointer = false } = {}) => launchFirefox({
      // The desktop's default: audible media and Web Audio only after a gesture.
      'media.autoplay.default': 1,
      'media.autoplay.blocking_policy': 0,
      ...(webgl ? {} : { 'webgl.disabled': true }),
      // The primary pointer's capabilities as the media queries see them: 1 is coarse.
      ...(coarsePointer ? { 'ui.primaryPointerCapabilities': 1 } : {}),
    }),
    // A viewport with hasTouch does not make "(pointer: coarse)" match in Firefox over WebDriver BiDi.
    coarsePointerByLaunch: true,
    lacks: {
      cdp: 'it needs the DevTools protocol, which only Chromium speaks',
      // Chromium's headless audio is a fake device; Firefox's AudioContext waits for a real
      // one, the sound device tests/web/run.sh starts for the run.
      ...(audioDevice ? {} : { audio: 'no audio device on this machine: Firefox\'s AudioContext never runs without one' }),
      // The page words its hint by the screen's size, which only Chromium's device emulation sets.
      screenSize: 'puppeteer\'s viewport does not set the screen\'s size in Firefox (it stays the display\'s)',
    },
  },
];

// --- console lines ---------------------------------------------------------------
// Every console line of a page; a line awaited by what it is.
class Console extends ConsoleLines {
  trace(line, ms) { return this.waitFor((e) => e.type === 'log' && e.line === line, ms, `"${line}"`); }
  // Page errors, the game's error lines, and what WebGL refused (Chromium logs those as warnings).
  errors() {
    return this.lines.filter((e) => e.type === 'pageerror' || /^log error:|^error:/.test(e.line) ||
                                    /GL_INVALID|WebGL: INVALID|CONTEXT_LOST/.test(e.line));
  }
}

// A content picture with its first half only.
function cutShort(file) {
  const png = readFileSync(path.join(repo, 'build', 'assets', file));
  return png.subarray(0, png.length >> 1);
}

// A content picture with one byte in the middle of its first IDAT changed and
// that chunk's CRC made right again: only inflating the data can find the fault.
function damagedImageData(file) {
  const png = Buffer.from(readFileSync(path.join(repo, 'build', 'assets', file)));
  let at = 8;
  while (at + 8 <= png.length && png.toString('latin1', at + 4, at + 8) !== 'IDAT') at += 12 + png.readUInt32BE(at);
  const length = png.readUInt32BE(at);
  png[at + 8 + (length >> 1)] ^= 0x55;
  png.writeUInt32BE(crc32(png.subarray(at + 4, at + 8 + length)), at + 8 + length);
  return png;
}

// The native build's frame after these script lines on the same surface (the
// page's 1024 x 768 unless `surface` says another), through its script mode;
// false when there is no native build or no EGL on this machine.
function nativeScreenshot(file, lines, surface = [`size ${viewport.width} ${viewport.height}`]) {
  const binary = path.join(repo, 'build', 'hiddenten');
  if (!existsSync(binary)) return false;
  rmSync(file, { force: true });
  const script = [...surface, ...lines, `screenshot ${file}`, ''].join('\n');
  const run = spawnSync(binary, ['--headless', '--script', '-'], { input: script, timeout: 20000 });
  return run.status === 0 && existsSync(file);
}

// The width and height of a PNG, from its header.
function pngSize(png) {
  if (png.length < 24 || png.toString('latin1', 12, 16) !== 'IHDR') return [0, 0];
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

async function openGame(browser, url, view = viewport) {
  const page = await browser.newPage();
  await page.setViewport(view);
  const log = new Console(page);
  await page.goto(url, { waitUntil: 'load', timeout: 15000 });
  return { page, log };
}

// The mean absolute difference of two PNGs of one size, per channel (0 to 255),
// worked out in a blank page of its own: nothing of the game's page is touched.
async function meanDifference(browser, pngA, pngB) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b) => {
      const decode = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = [await decode(a), await decode(b)];
      if (x.width !== y.width || x.height !== y.height)
        return { error: `sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}` };
      let sum = 0, lit = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        for (let c = 0; c < 3; ++c) sum += Math.abs(x.data[i + c] - y.data[i + c]);
        if (x.data[i] + x.data[i + 1] + x.data[i + 2] > 30) ++lit;
      }
      return { mean: sum / (x.width * x.height * 3), litShare: lit / (x.width * x.height) };
    }, pngA.toString('base64'), pngB.toString('base64'));
  } finally {
    await page.close();
  }
}

// --- the tests -----------------------------------------------------------------------
const tests = [
  {
    name: 'the game starts in the page: the first scene\'s trace line is on the console',
    timeout: 30000,
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url);
      await log.trace('scene HelloWorld', 20000);
      // The start lays out on the canvas's size in device pixels.
      await log.trace(`log Width=${viewport.width}.000000`, 5000);
      await log.trace(`log Height=${viewport.height}.000000`, 5000);
      const errors = log.errors();
      if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
      await page.close();
    },
  },
  {
    name: 'on a screen of two device pixels per CSS pixel the game lays out on the device pixels',
    timeout: 30000,
    async run({ browser, url, outDir }) {
      const view = { width: 640, height: 480, deviceScaleFactor: 2 };
      const { page, log } = await openGame(browser, url, view);
      await log.trace('log Width=1280.000000', 20000);
      await log.trace('log Height=960.000000', 5000);
      await log.waitFor((e) => e.type === 'info' && /^web: first frame drawn/.test(e.line), 20000,
                        '"web: first frame drawn"');
      const shot = await page.screenshot({ path: path.join(outDir, 'main-menu-dpr2.png') });
      const errors = log.errors();
      await page.close();
      if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
      const drawn = await meanDifference(browser, shot, shot);
      if (drawn.litShare < 0.9) throw new Error('the menu is not drawn at this scale');
    },
  },
  {
    name: 'the main menu is drawn on the WebGL canvas',
    timeout: 30000,
    async run({ browser, url, outDir }) {
      const { page, log } = await openGame(browser, url);
      const drawn = await log.waitFor((e) => e.type === 'info' && /^web: first frame drawn/.test(e.line), 20000,
                                      '"web: first frame drawn"');
      console.log(`  ${drawn.line}`);
      // A few more frames, so that anything WebGL refuses while drawing is on the console.
      await frames(page, 20);
      const errors = log.errors();
      if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
      const file = path.join(outDir, 'main-menu.png');
      const shot = await page.screenshot({ path: file });
      console.log(`  screenshot: ${path.relative(repo, file)}`);
      await page.close();
      // A drawn menu: the background covers the canvas (a black or cleared canvas fails).
      const self = await meanDifference(browser, shot, shot);
      if (self.error || self.litShare < 0.9)
        throw new Error(`the menu is not drawn: ${self.error || (self.litShare * 100).toFixed(0) + '% of pixels lit'}`);
      // The same moment drawn by the native build through EGL, when there is one.
      const native = path.join(outDir, 'main-menu-native.png');
      if (nativeScreenshot(native, ['wait 0.5'])) {
        const diff = await meanDifference(browser, shot, readFileSync(native));
        if (diff.error) throw new Error(diff.error);
        console.log(`  against the native EGL frame: mean difference ${diff.mean.toFixed(2)} of 255`);
        // Two GL implementations may round a little apart; a wrong picture is far off (a
        // different scene measures about 50).
        if (diff.mean > 2) throw new Error(`the frame differs from the native one by ${diff.mean.toFixed(2)}`);
      } else {
        console.log('  no native build with EGL here: not compared');
      }
    },
  },
  {
    name: 'a lost WebGL context stops the drawing; restored, the same frame is drawn again',
    timeout: 40000,
    async run({ browser, url, outDir }) {
      const { page, log } = await openGame(browser, url);
      const info = (line) => log.waitFor((e) => e.type === 'info' && e.line === line, 15000, `"${line}"`);
      await log.waitFor((e) => e.type === 'info' && /^web: first frame drawn/.test(e.line), 20000,
                        '"web: first frame drawn"');
      await frames(page, 5);
      const before = await page.screenshot({ path: path.join(outDir, 'context-before.png') });
      // The test's own hand on the extension, as a driver or the system would lose it.
      await page.evaluate(() => {
        window.loseContextForTest = document.querySelector('#canvas').getContext('webgl')
                                      .getExtension('WEBGL_lose_context');
        window.loseContextForTest.loseContext();
      });
      await info('web: context lost');
      await frames(page, 5);
      const lost = await page.screenshot({ path: path.join(outDir, 'context-lost.png') });
      await page.evaluate(() => window.loseContextForTest.restoreContext());
      await info('web: context restored');
      await frames(page, 5);
      const after = await page.screenshot({ path: path.join(outDir, 'context-after.png') });
      const errors = log.errors().filter((e) => !/loseContext: context lost/.test(e.line));
      await page.close();
      if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
      const diff = await meanDifference(browser, before, after);
      const drawn = await meanDifference(browser, after, after);
      const blank = await meanDifference(browser, lost, lost);
      if (blank.litShare > 0.1) throw new Error('the canvas still showed the menu while the context was lost');
      console.log(`  mean difference before/after ${diff.mean.toFixed(2)} of 255`);
      if (diff.mean > 2 || drawn.litShare < 0.9) throw new Error('the restored frame is not the one before');
    },
  },
];

// First windows of every shape: the frame the shape rule gives (in the
// surface's device pixels) and where it lies on the surface; where the
// full-screen button goes (on a bar, or in the frame's top strip); whether
// the player taps with a finger. `script` is the test page's own frame line.
const firstWindows = [
  { name: 'a 2560x1080 window', view: { width: 2560, height: 1080, deviceScaleFactor: 1 },
    frame: [1920, 1080], place: [320, 0, 1920, 1080], button: 'bar' },
  { name: 'a 2340x1080 window', view: { width: 2340, height: 1080, deviceScaleFactor: 1 },
    frame: [1920, 1080], place: [210, 0, 1920, 1080], button: 'bar' },
  { name: 'a 1280x1024 window', view: { width: 1280, height: 1024, deviceScaleFactor: 1 },
    frame: [1280, 960], place: [0, 32, 1280, 960], button: 'strip' },
  { name: 'a desktop window taller than wide, 600x900', view: { width: 600, height: 900, deviceScaleFactor: 1 },
    frame: [600, 450], place: [0, 225, 600, 450], button: 'bar' },
  { name: 'a 844x390 phone at 3 device pixels a CSS pixel',
    view: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
    frame: [2080, 1170], place: [226, 0, 2080, 1170], button: 'bar', finger: true },
  { name: 'a test script\'s own frame (size 1024 768) on a 2560x1080 window', script: 'size 1024 768',
    view: { width: 2560, height: 1080, deviceScaleFactor: 1 },
    frame: [1024, 768], place: [560, 0, 1440, 1080], button: 'bar' },
];
for (const w of firstWindows) {
  tests.push({
    name: `${w.name}: the frame the shape rule gives, drawn between bars as the native build draws it; a tap on a bar is nobody's, play works through the transform; the full-screen button keeps clear of the art`,
    timeout: 45000,
    async run({ browser, url, outDir }) {
      const dpr = w.view.deviceScaleFactor;
      const surface = [w.view.width * dpr, w.view.height * dpr];
      const address = w.script ? `${url}?script=${encodeURIComponent(w.script)}` : url;
      const { page, log } = await openGame(browser, address, w.view);
      await log.trace(`log Width=${w.frame[0]}.000000`, 20000);
      await log.trace(`log Height=${w.frame[1]}.000000`, 5000);
      const [left, top, width, height] = w.place;
      await log.waitFor((e) => e.type === 'info' && e.line === `web: frame at ${left},${top} ${width}x${height}`, 5000,
                        'the frame\'s place');
      await firstFrame(log);
      await frames(page, 20);
      const name = `first-window-${surface.join('x')}${w.script ? '-own-frame' : ''}`;
      const shot = await page.screenshot({ path: path.join(outDir, `${name}.png`) });

      // The full-screen button, in CSS pixels, against the frame's place.
      const css = { left: left / dpr, top: top / dpr, width: width / dpr, height: height / dpr };
      const b = await page.$eval('#fullscreen', (e) => e.getBoundingClientRect().toJSON());
      if (w.button === 'bar') {
        const off = b.left >= css.left + css.width || b.right <= css.left || b.bottom <= css.top || b.top >= css.top + css.height;
        if (!off) throw new Error(`the full-screen button ${JSON.stringify(b)} lies on the frame, not on a bar`);
      } else {
        // The strip above the play area (design y 714 up), between the level's banner (to x 662) and home (from 945).
        const x0 = (b.left - css.left) / css.width * 1024, x1 = (b.right - css.left) / css.width * 1024;
        const y0 = (b.top - css.top) / css.height * 768, y1 = (b.bottom - css.top) / css.height * 768;
        if (!(x0 >= 680 && x1 <= 935 && y0 >= 0 && y1 <= 50))
          throw new Error(`the full-screen button spans design x ${x0.toFixed(0)}..${x1.toFixed(0)}, ${y0.toFixed(0)}..${y1.toFixed(0)} from the top`);
      }

      // A tap on a bar first, then on play: the first tap the game takes is play's.
      const tap = (x, y) => (w.finger ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
      const i = log.lines.length;
      if (left > 0) await tap(left / 2 / dpr, w.view.height / 2);
      else await tap(w.view.width / 2, top / 2 / dpr);
      await tap((left + at.play.x / 1024 * width) / dpr, (top + at.play.y / 768 * height) / dpr);
      const taken = await nextLine(log, i, (e) => e.type === 'log' && e.line.startsWith('log x==>'), 15000, 'a tap');
      const [x, y] = log.lines[taken].line.slice('log x==>'.length).split(',y==>').map(Number);
      const near = 1 + dpr * w.frame[0] / width;  // a CSS pixel's rounding, in frame points
      const play = [519 * w.frame[0] / 1024, 253 * w.frame[1] / 768];
      if (Math.abs(x - play[0]) > near || Math.abs(y - play[1]) > near)
        throw new Error(`the first tap the game took landed at ${x}, ${y}, not play's ${play.map((v) => v.toFixed(1)).join(', ')}`);
      await traceAfter(log, i, 'scene LevelScene');
      noErrors(log);
      await page.close();

      // The same surface in the native build: the same frame, the same bars.
      const native = path.join(outDir, `${name}-native.png`);
      const frameLines = w.script ? [w.script, 'wait 0', `surface ${surface.join(' ')}`] : [`surface ${surface.join(' ')}`];
      if (!nativeScreenshot(native, ['wait 0.5'], frameLines)) {
        console.log('  no native build with EGL here: not compared');
        return;
      }
      const diff = await meanDifference(browser, shot, readFileSync(native));
      if (diff.error) throw new Error(diff.error);
      console.log(`  against the native EGL frame: mean difference ${diff.mean.toFixed(2)} of 255`);
      if (diff.mean > 2) throw new Error(`the frame differs from the native one by ${diff.mean.toFixed(2)}`);
    },
  });
}

// The site served with one content file's bytes replaced (its pack and the packs' index changed to match).
async function siteWithFile(url, file, bytes) {
  const faults = await startFaultyServer(url);
  const index = JSON.parse(await (await fetch(new URL('packs.json', url))).text());
  const pack = index.packs.find((p) => p.files.some((f) => f[0] === `/assets/${file}`));
  const replacement = Buffer.from(bytes);
  const changed = (blob) => Buffer.concat(pack.files.map(([name, at, length]) =>
    (name === `/assets/${file}` ? replacement : blob.subarray(at, at + length))));
  // The pack as served, with its hash: the page takes no pack that differs from the index.
  const hash = createHash('sha256').update(changed(Buffer.from(await (await fetch(new URL(pack.url, url))).arrayBuffer())))
    .digest('hex');
  faults.change(`/${pack.url}`, changed);
  faults.change('/packs.json', () => {
    pack.hash = hash;
    let at = 0;
    pack.files = pack.files.map(([name, , length]) => {
      const size = name === `/assets/${file}` ? replacement.length : length;
      at += size;
      return [name, at - size, size];
    });
    pack.size = at;
    return JSON.stringify(index);
  });
  return faults;
}

// --- played as a person plays: real pointer and key events ---------------------------
// The menu's play button, the level select's third level and one of its hidden
// objects, and an empty spot of the menu, in view pixels of the 1024 x 768 page
// (the design grid's y is up, the page's down).
const at = {
  play: { x: 519, y: 768 - 253 },
  more: { x: 782, y: 768 - 260 },
  levelThree: { x: 509, y: 768 - 504 },
  findInLevelThree: { x: 567, y: 768 - 258 },
  emptyMenuSpot: { x: 900, y: 400 },
};
// The level's clock label ("00:07"), around its design point (417, 118).
const clockLabel = { x: 357, y: 768 - 118 - 25, width: 120, height: 50 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The index of the first console line after `from` for which match holds, waiting for it.
async function nextLine(log, from, match, ms, what) {
  const found = await log.waitFor((e) => log.lines.indexOf(e) >= from && match(e), ms, what);
  return log.lines.indexOf(found);
}
const traceAfter = (log, from, line, ms = 15000) =>
  nextLine(log, from, (e) => e.type === 'log' && e.line === line, ms, `"${line}" (after line ${from})`);
const infoAfter = (log, from, line, ms = 15000) =>
  nextLine(log, from, (e) => e.type === 'info' && e.line === line, ms, `"${line}" (after line ${from})`);
// The page's line that a sound really started (paused, resumed...), after console
// line `from`; where the engine has no audio device, only the game's own trace
// line of the call is checked (by the caller), and this returns `from`.
const heard = (engine, log, from, line, ms = 15000) =>
  (engine.lacks.audio ? Promise.resolve(from) : infoAfter(log, from, line, ms));
const soundsStarted = (log) => log.lines.filter((e) => e.type === 'info' && /^audio: \w+ started /.test(e.line));
function noErrors(log) {
  const errors = log.errors().filter((e) => !/loseContext: context lost/.test(e.line));
  if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
}
// The fade that began at console line `from` is over (touches reach the scene again).
const fadeOver = (log, from) => infoAfter(log, from, 'web: transition over');
async function firstFrame(log) {
  return log.waitFor((e) => e.type === 'info' && /^web: first frame drawn/.test(e.line), 20000,
                     '"web: first frame drawn"');
}
// From the menu to level three with the mouse; returns the console index after the level's start.
async function mouseIntoLevelThree(page, log) {
  let i = log.lines.length;
  await page.mouse.click(at.play.x, at.play.y);
  i = await traceAfter(log, i, 'scene LevelScene');
  i = await traceAfter(log, i, 'transition fade 1');
  i = await fadeOver(log, i);  // touches wait for the fade's end
  await page.mouse.click(at.levelThree.x, at.levelThree.y);
  i = await traceAfter(log, i, 'scene LevelScene3');
  i = await traceAfter(log, i, 'audio music BGM_Level.mp3 loop');
  await fadeOver(log, await traceAfter(log, i, 'transition fade 1'));
  return i;  // the page's sound lines may come before the fade is over
}

tests.push(
  {
    name: 'no sound plays before the first tap; the menu\'s music starts with it',
    timeout: 40000,
    needs: ['audio'],
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      await log.trace('audio music BGM.mp3 loop', 5000);  // asked at once, and kept waiting
      await sleep(1500);
      const early = soundsStarted(log);
      if (early.length) throw new Error(`sound before any gesture: ${early.map((e) => e.line).join(', ')}`);
      const i = log.lines.length;
      await page.mouse.click(at.emptyMenuSpot.x, at.emptyMenuSpot.y);
      await infoAfter(log, i, 'audio: music started BGM.mp3', 10000);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'with the mouse: play opens the level select, a level opens with its music, a find scores, Escape goes home and ends the game there',
    timeout: 60000,
    async run({ browser, engine, url }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      let i = await mouseIntoLevelThree(page, log);
      await heard(engine, log, i, 'audio: music started BGM_Level.mp3', 10000);
      await page.mouse.click(at.findInLevelThree.x, at.findInLevelThree.y);
      i = await traceAfter(log, i, 'log score is 10');
      i = await traceAfter(log, i, 'audio effect Correct_tap.wav');
      i = await traceAfter(log, i, 'log right count is 1');
      await heard(engine, log, i, 'audio: effect started Correct_tap.wav', 10000);
      await page.keyboard.press('Escape');
      i = await traceAfter(log, i, 'scene HelloWorld');
      i = await traceAfter(log, i, 'audio music BGM.mp3 loop');
      // Back in the main menu ends the game, as on the desktop; the page says so.
      await frames(page, 2);  // the menu has replaced the level
      await page.keyboard.press('Escape');
      i = await traceAfter(log, i, 'exit');
      await infoAfter(log, i, 'web: the game has ended');
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'hiding the page pauses the level: its clock stands still and the music pauses until it is shown',
    timeout: 60000,
    async run({ browser, engine, url, outDir }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      let i = await mouseIntoLevelThree(page, log);
      const clock = () => page.screenshot({ clip: clockLabel });
      // Hidden just after the clock ticks, so that the next tick is a second away: the
      // steps around the hiding (a new tab, the screenshots) fit well inside it.
      let before = await clock();
      for (let t = 0; t < 25; ++t) {
        const now = await clock();
        if (!now.equals(before)) { before = now; break; }
        await sleep(80);
      }
      i = log.lines.length;
      const other = await browser.newPage();  // the game's tab is hidden behind another one
      await other.bringToFront();
      i = await traceAfter(log, i, 'audio pause-music');
      await heard(engine, log, i, 'audio: music paused BGM_Level.mp3');
      await sleep(2500);
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      const after = await clock();
      // The paused track goes on from where it was, not from its beginning.
      if (!engine.lacks.audio) {
        const resumed = await nextLine(log, i, (e) => e.type === 'info' && /^audio: music resumed BGM_Level.mp3 at /.test(e.line),
                                       10000, '"audio: music resumed BGM_Level.mp3 at N s"');
        const where = parseFloat(log.lines[resumed].line.split(' at ')[1]);
        if (!(where > 0.5)) throw new Error(`the track resumed at ${where} s, not where it was paused`);
      }
      await sleep(2200);
      const later = await clock();
      await other.close();
      noErrors(log);
      await page.close();
      const still = await meanDifference(browser, before, after);
      const ticking = await meanDifference(browser, after, later);
      console.log(`  clock label: across the hiding ${still.mean.toFixed(2)}, 2 s later ${ticking.mean.toFixed(2)}`);
      writeFileSync(path.join(outDir, 'clock-before-hiding.png'), before);
      writeFileSync(path.join(outDir, 'clock-after-showing.png'), after);
      if (!(ticking.mean > 1)) throw new Error('the clock label did not move while shown: the check sees nothing');
      if (still.mean > ticking.mean / 4) throw new Error('the clock moved while the page was hidden');
    },
  },
  {
    name: 'a press held while the page is hidden is let go without acting; under the pause popup the clock stays stopped after the return',
    timeout: 60000,
    async run({ browser, url, outDir }) {
      const pause = { x: 48, y: 768 - 739 };
      const resume = { x: 350, y: 768 - 345 };
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      let i = await mouseIntoLevelThree(page, log);
      await page.mouse.click(pause.x, pause.y);
      i = await traceAfter(log, i, 'audio effect Button Tap.wav');
      const clock = () => page.screenshot({ clip: clockLabel });
      const before = await clock();
      const pressed = log.lines.length;
      await page.mouse.move(resume.x, resume.y);
      await page.mouse.down();
      const other = await browser.newPage();
      await other.bringToFront();
      i = await traceAfter(log, i, 'audio pause-music');
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      await page.mouse.up();
      // Hidden and shown once more: the page handles its events in order, so the release came first.
      await other.bringToFront();
      i = await traceAfter(log, i, 'audio pause-music');
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      const acted = log.lines.slice(pressed).filter((e) => e.type === 'log' && e.line === 'log clicked Resume popup');
      if (acted.length) throw new Error('the held press acted on the resume item');
      await sleep(2200);
      const held = await clock();
      await page.mouse.click(resume.x, resume.y);
      i = await traceAfter(log, i, 'log clicked Resume popup');
      await sleep(2200);
      const later = await clock();
      await other.close();
      noErrors(log);
      await page.close();
      writeFileSync(path.join(outDir, 'clock-under-the-pause-popup.png'), held);
      const still = await meanDifference(browser, before, held);
      const ticking = await meanDifference(browser, held, later);
      console.log(`  clock label: under the popup across the hiding ${still.mean.toFixed(2)}, after resume ${ticking.mean.toFixed(2)}`);
      if (!(ticking.mean > 1)) throw new Error('the clock label did not move after resume: the check sees nothing');
      if (still.mean > ticking.mean / 4) throw new Error('the clock ran under the pause popup after the return');
    },
  },
  {
    // The ten finds and the trip away in script time, so that no play happens between the
    // tenth find and the background; then the page is shown again for real. The board is due
    // after half a second of play: it cannot come sooner than that after the return unless time
    // away was played (a slow machine only makes the gap longer). The times are the page's own,
    // when its console lines were written.
    name: 'time away is not play: after the return the completion board still waits its half second',
    timeout: 60000,
    needs: ['cdp'],  // the console lines' own times: Runtime.consoleAPICalled
    async run({ browser, url }) {
      const catalogue = readFileSync(path.join(repo, 'game', 'levels', 'LevelCatalogue.h'), 'utf8');
      const record = /\{\s*3, \{\{(.*?)\}\}\}/.exec(catalogue)[1];
      const finds = [...record.matchAll(/(\d+),(\d+)/g)].map((m) => `design-tap ${m[1]} ${m[2]}`);
      if (finds.length !== 10) throw new Error(`level 3 has ${finds.length} objects in the catalogue`);
      const script = ['design-tap 519 253', 'wait 1.4', 'design-tap 509 504', 'wait 3', ...finds, 'background'];
      const page = await browser.newPage();
      await page.setViewport(viewport);
      const log = new Console(page);
      const written = [];  // every console line with the page's time (ms) it was written at
      const cdp = await page.createCDPSession();
      await cdp.send('Runtime.enable');
      cdp.on('Runtime.consoleAPICalled', (e) => written.push({ text: e.args.map((a) => a.value).join(' '), at: e.timestamp }));
      await page.goto(`${url}?script=${encodeURIComponent(script.join(';'))}`, { waitUntil: 'load', timeout: 15000 });
      await firstFrame(log);
      let i = await traceAfter(log, 0, 'log you win');
      i = await traceAfter(log, i, 'audio pause-music');
      const other = await browser.newPage();  // hidden for real: the game is away already
      await other.bringToFront();
      await sleep(2000);
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      await traceAfter(log, i, 'audio effect Level_Finish.mp3');
      await other.close();
      noErrors(log);
      await page.close();
      // The lines in the order they were written: the win, the trip away, the return, the board.
      let k = 0;
      const next = (text) => {
        while (k < written.length && written[k].text !== text) ++k;
        if (k === written.length) throw new Error(`no "${text}" in the page's console times`);
        return written[k].at;
      };
      next('log you win');
      next('audio pause-music');
      const back = next('audio resume-music');
      const gap = (next('audio effect Level_Finish.mp3') - back) / 1000;
      console.log(`  the board came ${gap.toFixed(3)} s after the return`);
      // Half a second of play, of which the first frame back may be one ordinary frame (and a
      // frame's own time may begin a few milliseconds before the event that came in it).
      if (!(gap >= 0.5 - 1 / 60 - 0.03)) throw new Error(`the board came ${gap.toFixed(3)} s after the return, sooner than half a second of play`);
    },
  },
  {
    name: 'the sound switch stops the music; a stopped track stays silent through hiding, and starts again when switched on',
    timeout: 60000,
    needs: ['audio'],
    async run({ browser, url }) {
      const sound = { x: 253, y: 768 - 259 };
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      let i = log.lines.length;
      await page.mouse.click(at.emptyMenuSpot.x, at.emptyMenuSpot.y);
      i = await infoAfter(log, i, 'audio: music started BGM.mp3', 10000);
      await page.mouse.click(sound.x, sound.y);
      i = await traceAfter(log, i, 'log sound clicked');
      i = await traceAfter(log, i, 'audio stop-music');
      i = await infoAfter(log, i, 'audio: music stopped BGM.mp3');
      const other = await browser.newPage();
      await other.bringToFront();
      i = await traceAfter(log, i, 'audio pause-music');
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      await other.close();
      await sleep(1000);
      const restarted = log.lines.slice(i).filter((e) => e.type === 'info' && /^audio: music started/.test(e.line));
      if (restarted.length) throw new Error(`a stopped track played again on resume: ${restarted[0].line}`);
      await page.mouse.click(sound.x, sound.y);
      await infoAfter(log, i, 'audio: music started BGM.mp3', 10000);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a touch screen plays too: a tap on play opens the level select',
    timeout: 40000,
    async run({ browser, engine, url }) {
      const { page, log } = await openGame(browser, url, { ...viewport, hasTouch: true, isMobile: false });
      await firstFrame(log);
      const i = log.lines.length;
      await page.touchscreen.tap(at.play.x, at.play.y);
      await traceAfter(log, i, 'scene LevelScene');
      await heard(engine, log, i, 'audio: music started BGM.mp3', 10000);  // a touch's end is a gesture too
      noErrors(log);
      await page.close();
    },
  },
  {
    // Chromium sends one touchstart and one touchend a finger, in the order they touch.
    name: 'two fingers are two touches: a second finger presses play while the first is held elsewhere',
    timeout: 40000,
    needs: ['cdp'],  // two fingers at once: Input.dispatchTouchEvent
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url, { ...viewport, hasTouch: true });
      await firstFrame(log);
      const cdp = await page.createCDPSession();
      const from = log.lines.length;
      const fingers = [at.emptyMenuSpot, at.play];
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchStart', touchPoints: fingers.map((f, id) => ({ x: f.x, y: f.y, id })),
      });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await traceAfter(log, from, 'scene LevelScene');
      // Each release is the game's own touch, at its own point (the design grid's y is up).
      const released = log.lines.slice(from).filter((e) => e.type === 'log' && e.line.startsWith('log x==>'))
                                            .map((e) => e.line);
      const expected = fingers.map((f) => `log x==>${f.x.toFixed(6)},y==>${(viewport.height - f.y).toFixed(6)}`);
      noErrors(log);
      await page.close();
      if (released.join() !== expected.join())
        throw new Error(`the releases were ${JSON.stringify(released)}, not ${JSON.stringify(expected)}`);
    },
  },
  {
    name: 'after the window shrinks, a click lands where it shows: play, drawn smaller, still opens the level select',
    timeout: 40000,
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      // The game keeps the frame size it started on; the page scales the canvas to the window.
      const small = { width: 800, height: 600, deviceScaleFactor: 1 };
      await page.setViewport(small);
      await frames(page, 3);
      const i = log.lines.length;
      await page.mouse.click(at.play.x * small.width / viewport.width, at.play.y * small.height / viewport.height);
      const tap = await nextLine(log, i, (e) => e.type === 'log' && e.line.startsWith('log x==>'), 15000, 'a tap');
      await traceAfter(log, i, 'scene LevelScene');
      // The click's whole CSS pixel is 1.28 canvas pixels wide here.
      const [x, y] = log.lines[tap].line.slice('log x==>'.length).split(',y==>').map(Number);
      if (Math.abs(x - 519) > 2 || Math.abs(y - 253) > 2) throw new Error(`the tap landed at ${x}, ${y}, not 519, 253`);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a window wider than 16:9, then turned upright: the frame is drawn between bars at the new pixels, a click on a bar is nobody\'s, clicks where play and back are drawn work',
    timeout: 40000,
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      const wide = { width: 1200, height: 500, deviceScaleFactor: 1 };
      let i = log.lines.length;
      await page.setViewport(wide);
      await infoAfter(log, i, 'web: frame at 266,0 667x500');
      const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height].join('x'));
      if (buffer !== '1200x500') throw new Error(`the drawing buffer is ${buffer}, not the window's 1200x500`);
      // The 1024x768 frame at 500/768: 667 pixels wide, 266 from the left.
      const scale = 500 / 768, left = 266;
      i = log.lines.length;
      await page.mouse.click(100, 250);  // the left bar
      await page.mouse.click(left + at.play.x * scale, at.play.y * scale);
      const tap = await nextLine(log, i, (e) => e.type === 'log' && e.line.startsWith('log x==>'), 15000, 'a tap');
      const [x, y] = log.lines[tap].line.slice('log x==>'.length).split(',y==>').map(Number);
      if (Math.abs(x - 519) > 3 || Math.abs(y - 253) > 3)
        throw new Error(`the first tap the game took landed at ${x}, ${y}, not play's 519, 253`);
      i = await fadeOver(log, await traceAfter(log, i, 'scene LevelScene'));
      // Upright: the frame at 500/1024, 375 pixels high, 262 from the top.
      await page.setViewport({ width: 500, height: 900, deviceScaleFactor: 1 });
      i = await infoAfter(log, i, 'web: frame at 0,262 500x375');
      const upright = 500 / 1024, top = 262;
      await page.mouse.click(91 * upright, top + (768 - 693) * upright);  // the level select's back
      await traceAfter(log, i, 'scene HelloWorld');
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'the idle menu draws nothing in its animation frames, and what a tap sets moving is drawn',
    timeout: 30000,
    async run({ browser, url }) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.evaluateOnNewDocument(() => {
        window.hiddentenDraws = 0;
        window.hiddentenFrames = 0;
        const draw = WebGLRenderingContext.prototype.drawElements;
        WebGLRenderingContext.prototype.drawElements = function (...args) {
          window.hiddentenDraws++;
          return draw.apply(this, args);
        };
        const tick = () => { window.hiddentenFrames++; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      const log = new Console(page);
      await page.goto(url, { waitUntil: 'load', timeout: 15000 });
      await firstFrame(log);
      await sleep(300);
      const counts = () => page.evaluate(() => [window.hiddentenDraws, window.hiddentenFrames]);
      const [drawsBefore, framesBefore] = await counts();
      await sleep(1000);
      const [drawsIdle, framesIdle] = await counts();
      if (framesIdle - framesBefore < 5) throw new Error('the page ran no animation frames');
      if (drawsIdle !== drawsBefore)
        throw new Error(`${drawsIdle - drawsBefore} draw calls in ${framesIdle - framesBefore} frames of an idle menu`);
      const i = log.lines.length;
      await page.mouse.click(at.play.x, at.play.y);
      await traceAfter(log, i, 'scene LevelScene');
      const [drawsAfter] = await counts();
      if (drawsAfter <= drawsIdle) throw new Error('the press and the fade were not drawn');
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a phone opened upright waits for its turn: the hint alone, no tap acts; turned, it plays in a 16:9 frame; upright again, the frame stays between bars under the hint',
    timeout: 60000,
    coarsePointer: true,  // a phone
    async run({ browser, url, outDir }) {
      const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
      const sideways = { ...upright, width: 844, height: 390, isLandscape: true };
      const { page, log } = await openGame(browser, url, upright);
      await log.waitFor((e) => e.type === 'info' && e.line === 'web: waiting for a landscape surface', 20000, 'the wait');
      await log.waitFor((e) => e.type === 'info' && /^page: Turn .* sideways to play$/.test(e.line), 5000, 'the hint');
      const whole = await page.$eval('#turn', (e) => e.getBoundingClientRect().height === innerHeight);
      if (!(await shown(page, 'turn')) || !whole || (await shown(page, 'loading')))
        throw new Error('the page does not show the hint alone');
      await page.screenshot({ path: path.join(outDir, 'phone-opened-upright.png') });
      // Where play, more and the sound switch would lie on a portrait frame, and the middle.
      for (const [x, y] of [[198, 566], [298, 561], [96, 559], [195, 422]]) await page.touchscreen.tap(x, y);
      await frames(page, 30);
      const acted = traceFrom(log, 0);
      if (acted.length) throw new Error(`the game acted before the turn:\n  ${acted.join('\n  ')}`);

      // Turned: the first landscape surface, 2532x1170, gives the 16:9 frame.
      let i = log.lines.length;
      await page.setViewport(sideways);
      i = await traceAfter(log, i, 'log Width=2080.000000');
      i = await traceAfter(log, i, 'log Height=1170.000000');
      i = await infoAfter(log, i, 'web: frame at 226,0 2080x1170');
      await firstFrame(log);
      if (await shown(page, 'turn')) throw new Error('the hint stays on a phone held sideways');
      await page.touchscreen.tap((226 + at.play.x * 2080 / 1024) / 3, at.play.y * 1170 / 768 / 3);
      i = await fadeOver(log, await traceAfter(log, i, 'scene LevelScene'));

      // Upright again: the same frame, 1170 wide and 937 from the top, and the hint over the top bar.
      await page.setViewport(upright);
      i = await infoAfter(log, i, 'web: frame at 0,937 1170x658');
      if (!(await shown(page, 'turn'))) throw new Error('no hint on the phone turned upright again');
      await page.screenshot({ path: path.join(outDir, 'phone-turned-upright-again.png') });
      const k = 1170 / 1024 / 3;  // CSS pixels a design unit
      await page.touchscreen.tap(91 * k, 937 / 3 + (768 - 693) * k);  // the level select's back
      await traceAfter(log, i, 'scene HelloWorld');
      // Every screen lays itself out on the frame the turn gave.
      const widths = [...new Set(traceFrom(log, 0).filter((l) => l.startsWith('log Width=')))];
      if (widths.join() !== 'log Width=2080.000000') throw new Error(`the screens laid out on ${widths.join(', ')}`);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'held upright, a phone, a tablet and a large touch screen each wait with their own wording of the hint',
    timeout: 60000,
    coarsePointer: true,
    needs: ['screenSize'],  // the hint's wording goes by it
    async run({ browser, url }) {
      const devices = [
        { view: { width: 390, height: 844, deviceScaleFactor: 3 }, says: 'Turn your phone sideways to play' },
        { view: { width: 768, height: 1024, deviceScaleFactor: 2 }, says: 'Turn your tablet sideways to play' },
        { view: { width: 1200, height: 1920, deviceScaleFactor: 1 }, says: 'Turn the screen sideways to play' },
      ];
      for (const d of devices) {
        const { page, log } = await openGame(browser, url, { ...d.view, isMobile: true, hasTouch: true });
        await log.waitFor((e) => e.type === 'info' && e.line === 'web: waiting for a landscape surface', 20000,
                          `the wait at ${d.view.width}x${d.view.height}`);
        const said = await textOf(page, 'turn-text');
        const started = traceFrom(log, 0).length;
        noErrors(log);
        await page.close();
        if (said !== d.says) throw new Error(`${d.view.width}x${d.view.height} says "${said}", not "${d.says}"`);
        if (started) throw new Error(`${d.view.width}x${d.view.height} started the game upright`);
      }
    },
  },
  {
    name: 'Backspace is the Back key too: from the level select back to the menu, the page stays',
    timeout: 40000,
    async run({ browser, url }) {
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      let i = log.lines.length;
      await page.mouse.click(at.play.x, at.play.y);
      i = await traceAfter(log, i, 'scene LevelScene');
      i = await fadeOver(log, i);
      const address = page.url();
      await page.keyboard.press('Backspace');
      await traceAfter(log, i, 'scene HelloWorld');
      await frames(page, 3);
      if (page.url() !== address) throw new Error(`the page went to ${page.url()}`);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'host commands reach the page as DOM events: "more" opens the page\'s link, advertising is ignored',
    timeout: 40000,
    async run({ browser, url }) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      const log = new Console(page);
      // The test listens as any page script could (no gesture is made here).
      await page.evaluateOnNewDocument(() => {
        window.addEventListener('hiddenten-host', (e) => console.info(`test: host event ${e.detail}`));
      });
      await page.goto(url, { waitUntil: 'load', timeout: 15000 });
      await firstFrame(log);
      const opened = new Promise((resolve) => browser.once('targetcreated', (t) => resolve(t.url())));
      let i = log.lines.length;
      await page.mouse.click(at.more.x, at.more.y);
      i = await traceAfter(log, i, 'host more');
      i = await infoAfter(log, i, 'test: host event more');
      await infoAfter(log, i, 'page: more opens https://example.com/');
      const target = await withTimeout(opened, 5000, 'the more link\'s tab');
      console.log(`  opened ${target || '(a new tab)'}`);
      // The new tab hid the game's, which paused it: back to the game.
      await page.bringToFront();
      i = await traceAfter(log, i, 'audio resume-music');
      await page.mouse.click(at.play.x, at.play.y);
      i = await traceAfter(log, i, 'host advertising-unit');
      await infoAfter(log, i, 'page: host command ignored: advertising-unit');
      for (const p of await browser.pages()) if (p !== page) await p.close().catch(() => {});
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a content file missing from the site, or one the browser cannot decode, gives the desktop\'s one error line',
    timeout: 90000,
    async run({ browser, url, outDir }) {
      const binary = path.join(repo, 'build', 'hiddenten');
      if (!existsSync(binary)) return 'skipped: no native build (build/hiddenten)';
      const facebook = { x: 67, y: 768 - 706 };  // a menu button that only makes the tap sound
      const cases = [
        { what: 'a missing picture', file: 'more_button.png', bytes: null, tap: null },
        // The script mode plays no sound: for sounds the desktop's line is the window's
        // (engine/platform/sdl/SdlMixerAudio.cpp), written out here.
        { what: 'a missing sound', file: 'Button Tap.wav', bytes: null, tap: facebook,
          desktop: 'log error: sound "Button Tap.wav" cannot be read (/assets/Button Tap.wav: No such file or directory)' },
        // Two decoders word their reasons apart: the line is compared up to the reason.
        // The music comes after the first frame: the site serves it so (`served`).
        { what: 'music that is no MP3', file: 'BGM.mp3', bytes: 'not an mp3 at all', tap: null, upToReason: true,
          served: true, desktop: 'log error: music "BGM.mp3" cannot be decoded' },
        // Pictures have one reader on both: the whole line, reason included. The header is
        // whole, so the fault shows only when the picture is decoded for drawing.
        { what: 'a picture cut short', file: 'more_button.png', bytes: [...cutShort('more_button.png')], tap: null,
          drawn: true },
        { what: 'a picture whose image data is damaged, its checksums right', file: 'more_button.png',
          bytes: [...damagedImageData('more_button.png')], tap: null, drawn: true },
      ];
      const assets = path.join(outDir, 'assets-with-a-fault');
      for (const c of cases) {
        const cut = (l) => (c.upToReason && l.includes(' (') ? l.slice(0, l.indexOf(' (')) : l);
        const desktop = c.desktop ? [c.desktop] : nativeErrorLines(c);
        if (desktop === null) {
          console.log(`  ${c.what}: skipped (the native build draws nothing here: no EGL)`);
          continue;
        }
        if (desktop.length !== 1) throw new Error(`${c.what}: the desktop gave ${JSON.stringify(desktop)}`);
        await checkPage(c, desktop[0], cut);
      }
      // The script mode's lines, from a copy of the native content with the same fault.
      function nativeErrorLines(c) {
        rmSync(assets, { recursive: true, force: true });
        cpSync(path.join(repo, 'build', 'assets'), assets, { recursive: true });
        if (c.bytes === null) rmSync(path.join(assets, c.file));
        else writeFileSync(path.join(assets, c.file), typeof c.bytes === 'string' ? c.bytes : Buffer.from(c.bytes));
        // The script mode decodes pictures only for a screenshot (through EGL).
        const shotFile = path.join(outDir, 'with-a-fault.png');
        rmSync(shotFile, { force: true });
        const shot = c.drawn ? [`screenshot ${shotFile}`] : [];
        const script = ['wait 0.5', ...(c.tap ? [`tap ${c.tap.x} ${c.tap.y}`, 'wait 0.5'] : []), ...shot, ''].join('\n');
        const run = spawnSync(binary, ['--headless', '--assets', assets, '--script', '-'],
                              { input: script, timeout: 20000, encoding: 'utf8' });
        rmSync(assets, { recursive: true, force: true });
        if (c.drawn && !existsSync(shotFile)) return null;
        // The lines name the file by its path: the content root is /assets in the page.
        return run.stdout.split('\n').filter((l) => /^log error:/.test(l)).map((l) => l.split(assets).join('/assets'));
      }
      async function checkPage(c, desktop, cut) {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        const log = new Console(page);
        const faults = c.served ? await siteWithFile(url, c.file, c.bytes) : null;
        // Otherwise the site's content with the fault: made in the file system before main.
        if (!faults) await page.evaluateOnNewDocument((file, bytes) => {
          let module;
          Object.defineProperty(window, 'Module', {
            configurable: true,
            get: () => module,
            set: (value) => {
              if (value === module) return;  // hiddenten.js assigns the page's object once more
              module = value;
              // After the package is in (preRun comes before it), before main.
              const before = module.onRuntimeInitialized;
              module.onRuntimeInitialized = () => {
                if (bytes === null) module.FS.unlink(`/assets/${file}`);
                else module.FS.writeFile(`/assets/${file}`, typeof bytes === 'string' ? bytes : new Uint8Array(bytes));
                if (before) before();
              };
            },
          });
        }, c.file, c.bytes);
        await page.goto(faults ? faults.url : url, { waitUntil: 'load', timeout: 15000 });
        await firstFrame(log);
        if (c.tap) {
          const i = log.lines.length;
          await page.mouse.click(c.tap.x, c.tap.y);
          await traceAfter(log, i, 'log facebook clicked');
        }
        // The line itself (a decoder answers later), then some frames for a second one.
        await log.waitFor((e) => e.type === 'log' && cut(e.line) === cut(desktop), 10000, `"${desktop}"`)
          .catch(() => {});  // its absence is the failure below, with what came instead
        await frames(page, 10);
        const pageErrors = log.lines.filter((e) => e.type === 'pageerror');
        await page.close();
        if (faults) faults.close();
        const web = log.lines.filter((e) => e.type === 'log' && /^log error:/.test(e.line)).map((e) => e.line);
        console.log(`  ${c.what}: ${web.join(' | ')}`);
        if (pageErrors.length) throw new Error(`${c.what}: page errors: ${pageErrors.map((e) => e.line).join('; ')}`);
        if (web.length !== 1 || cut(web[0]) !== cut(desktop))
          throw new Error(`${c.what}: the page gave ${JSON.stringify(web)}, the desktop ${JSON.stringify(desktop)}`);
      }
    },
  },
  {
    name: 'mid-level, a lost WebGL context stops the drawing; restored, the same frame is drawn again',
    timeout: 40000,
    async run({ browser, url, outDir }) {
      // Into level three in script time; then the page plays on live.
      const script = ['design-tap 519 253', 'wait 1.4', 'design-tap 509 504', 'wait 3'].join(';');
      const { page, log } = await openGame(browser, `${url}?script=${encodeURIComponent(script)}`);
      const info = (line) => log.waitFor((e) => e.type === 'info' && e.line === line, 15000, `"${line}"`);
      await firstFrame(log);
      await log.trace('scene LevelScene3', 5000);
      await frames(page, 5);
      const before = await page.screenshot({ path: path.join(outDir, 'level-context-before.png') });
      await page.evaluate(() => {
        window.loseContextForTest = document.querySelector('#canvas').getContext('webgl')
                                      .getExtension('WEBGL_lose_context');
        window.loseContextForTest.loseContext();
      });
      await info('web: context lost');
      await frames(page, 5);
      const lost = await page.screenshot({ path: path.join(outDir, 'level-context-lost.png') });
      await page.evaluate(() => window.loseContextForTest.restoreContext());
      await info('web: context restored');
      await frames(page, 5);
      const after = await page.screenshot({ path: path.join(outDir, 'level-context-after.png') });
      noErrors(log);
      await page.close();
      const blank = await meanDifference(browser, lost, lost);
      if (blank.litShare > 0.1) throw new Error('the canvas still showed the level while the context was lost');
      const diff = await meanDifference(browser, before, after);
      console.log(`  mean difference before/after ${diff.mean.toFixed(2)} of 255 (the clock may have ticked)`);
      if (diff.mean > 2) throw new Error('the restored frame is not the one before');
    },
  },
);

// --- the page as a product: the shipped page, loading, waiting, no dead ends, offline --
const levelOne = { x: 178, y: 768 - 504 };
const shown = (page, id) => page.$eval(`#${id}`, (e) => !e.hidden && getComputedStyle(e).display !== 'none');
const textOf = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
// The game's trace lines (console.log) from console line `from` on.
const traceFrom = (log, from) => log.lines.slice(from).filter((e) => e.type === 'log').map((e) => e.line);
// The native script mode's trace of these lines, and what the same moments print from `fromLine` on.
function nativeTrace(lines) {
  const binary = path.join(repo, 'build', 'hiddenten');
  if (!existsSync(binary)) return null;
  const script = [`size ${viewport.width} ${viewport.height}`, ...lines, ''].join('\n');
  const run = spawnSync(binary, ['--headless', '--script', '-'], { input: script, timeout: 20000, encoding: 'utf8' });
  return run.status === 0 ? run.stdout.split('\n').filter(Boolean) : null;
}
// Lines from `from` on, up to and including the first that is `last`.
function linesUpTo(lines, last) {
  const end = lines.indexOf(last);
  return end < 0 ? lines : lines.slice(0, end + 1);
}

// A copy of the shipped site on a server of its own (a copy the test may make
// "the next build" of, a server it may stop as a network would go), visited once.
async function visitOwnSite(browser, outDir) {
  const copy = path.join(outDir, 'site-copy');
  rmSync(copy, { recursive: true, force: true });
  cpSync(path.join(repo, 'build-web', 'site'), copy, { recursive: true });
  const own = await startServer(copy);
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = new Console(page);
  await page.goto(own.url, { waitUntil: 'load', timeout: 15000 });
  await firstFrame(log);
  // Every pack in: no fetch of this visit is cut short by the next.
  await log.waitFor((e) => e.type === 'info' && e.line === 'page: pack level15 arrived', 30000, 'the last pack');
  noErrors(log);
  return { page, own, copy };
}
// The one cache of the site's builds once an active worker has it whole ([name, files]:
// every file its sw.js lists), polled as the worker fills it (a state of the page, bounded).
async function singleCache(page, wanted = null) {
  let seen = null;
  for (const until = Date.now() + 30000; Date.now() < until; await sleep(200)) {
    seen = await page.evaluate(async () => {
      const active = (await navigator.serviceWorker.getRegistration())?.active?.state || 'none';
      const names = (await caches.keys()).filter((n) => n.startsWith('hiddenten-'));
      const worker = await (await fetch('sw.js', { cache: 'no-store' })).text();
      const listed = (worker.match(/\["[^"]*","[0-9a-f]{64}"\]/g) || []).length;
      return { active, names, listed, files: names.length ? (await (await caches.open(names[0])).keys()).length : 0 };
    });
    if (seen.active === 'activated' && seen.names.length === 1 && (!wanted || seen.names[0] === wanted) &&
        seen.listed > 0 && seen.files >= seen.listed)
      return [seen.names[0], seen.files];
  }
  throw new Error(`no single full cache${wanted ? ' ' + wanted : ''} of an active worker: ${JSON.stringify(seen)}`);
}

tests.push(
  {
    name: 'the shipped page: no Content-Security-Policy violation, no script lines from its address; its title, icon, full-screen button and manifest',
    timeout: 40000,
    async run({ browser, shippedUrl }) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      const log = new Console(page);
      await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (e) =>
          console.info(`test: policy violation ${e.violatedDirective} ${e.blockedURI}`));
      });
      // The test build's hook would tap "more" here, with no player's hand.
      const script = encodeURIComponent('tap 782 508;wait 1');
      const response = await page.goto(`${shippedUrl}?script=${script}`, { waitUntil: 'load', timeout: 15000 });
      const policy = response.headers()['content-security-policy'] || '';
      if (!policy.includes("script-src 'self' 'wasm-unsafe-eval'")) throw new Error(`the page came with policy "${policy}"`);
      await firstFrame(log);
      await frames(page, 90);  // the script's second, had it played
      const violations = log.lines.filter((e) => /^test: policy violation|Content[- ]Security[- ]Policy|Refused to/i.test(e.line));
      if (violations.length) throw new Error('policy violations:\n  ' + violations.map((e) => e.line).join('\n  '));
      if (log.lines.some((e) => e.line === 'host more')) throw new Error('the shipped page played the address\'s script lines');
      const icon = await page.$eval('link[rel=icon]', (l) => l.href);
      const title = await page.title();
      if (title !== 'Hidden Ten' || !/icon-48\.png$/.test(icon)) throw new Error(`title "${title}", icon ${icon}`);
      if (!(await shown(page, 'fullscreen'))) throw new Error('no full-screen button');
      // What installing takes: the manifest's name, a large icon, landscape.
      const manifest = await (await fetch(new URL('manifest.webmanifest', shippedUrl))).json();
      const large = (manifest.icons || []).find((i) => i.sizes === '512x512');
      if (manifest.name !== 'Hidden Ten' || manifest.orientation !== 'landscape' || !large)
        throw new Error(`the manifest: ${JSON.stringify(manifest)}`);
      const iconReply = await fetch(new URL(large.src, shippedUrl));
      if (!iconReply.ok || iconReply.headers.get('content-type') !== 'image/png') throw new Error(`the icon ${large.src}: ${iconReply.status}`);
      // A launcher that cuts icons to its own shape takes the maskable one; iOS the apple-touch-icon.
      const maskable = (manifest.icons || []).find((i) => i.purpose === 'maskable' && i.sizes === '512x512');
      const apple = await page.$eval('link[rel=apple-touch-icon]', (l) => l.href).catch(() => null);
      for (const [what, src, side] of [['the maskable icon', maskable && maskable.src, 512], ['the apple-touch-icon', apple, 180]]) {
        if (!src) throw new Error(`no ${what}`);
        const sides = pngSize(Buffer.from(await (await fetch(new URL(src, shippedUrl))).arrayBuffer()));
        if (sides.join('x') !== `${side}x${side}`) throw new Error(`${what} ${src} is ${sides.join('x')}, not ${side}x${side}`);
      }
      // The full-screen control is drawn, not a character the page's fonts may lack.
      const control = await page.$eval('#fullscreen', (e) => ({ text: e.textContent.trim(), vector: !!e.querySelector('svg path') }));
      if (control.text || !control.vector) throw new Error(`the full-screen button holds "${control.text}", vector icon: ${control.vector}`);
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a static host that sends no policy header: the page\'s own meta holds the policy, an inline script is refused, the game plays',
    timeout: 40000,
    async run({ browser, shippedUrl }) {
      const bare = await startFaultyServer(shippedUrl);
      bare.dropHeader('content-security-policy');
      try {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        const log = new Console(page);
        await page.evaluateOnNewDocument(() => {
          document.addEventListener('securitypolicyviolation', (e) =>
            console.info(`test: policy violation ${e.violatedDirective}`));
        });
        const response = await page.goto(bare.url, { waitUntil: 'load', timeout: 15000 });
        if (response.headers()['content-security-policy']) throw new Error('the server still sent its policy');
        await firstFrame(log);
        const ran = await page.evaluate(() => {
          const inline = document.createElement('script');
          inline.textContent = 'window.inlineScriptRan = true;';
          document.head.appendChild(inline);
          return window.inlineScriptRan === true;
        });
        if (ran) throw new Error('an inline script ran');
        await log.waitFor((e) => e.type === 'info' && /^test: policy violation script-src/.test(e.line), 5000, 'the refusal');
        const i = log.lines.length;
        await page.mouse.click(at.play.x, at.play.y);
        await traceAfter(log, i, 'scene LevelScene');
        // Firefox reports the refusal as a page error: that one was asked for.
        const errors = log.errors().filter((e) => !/inline script|script-src/.test(e.line));
        if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
        await page.close();
      } finally {
        bare.close();
      }
    },
  },
  {
    name: 'at most 700 KB are fetched before the main menu\'s first frame',
    timeout: 40000,
    async run({ browser, shippedUrl }) {
      // A server of its own: nothing of this origin is cached by an earlier test.
      const fresh = await startFaultyServer(shippedUrl);
      try {
        const { page, log } = await openGame(browser, fresh.url);
        const line = (await firstFrame(log)).line;
        const drawnAt = Number(/drawn (\d+) ms/.exec(line)[1]);
        const fetched = await page.evaluate((until) => {
          const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
          return entries.filter((e) => e.startTime <= until)
                        .map((e) => ({ name: e.name.replace(location.origin, ''), bytes: e.transferSize || e.encodedBodySize }));
        }, drawnAt);
        const total = fetched.reduce((sum, e) => sum + e.bytes, 0);
        console.log(`  ${(total / 1024).toFixed(0)} KB before the first frame: ` +
                    fetched.map((e) => `${e.name} ${(e.bytes / 1024).toFixed(0)}`).join(', '));
        if (!fetched.some((e) => /menu\.bin$/.test(e.name)) || !fetched.some((e) => /\.wasm$/.test(e.name)))
          throw new Error('the count misses the first pack or the code');
        if (total > 700 * 1024) throw new Error(`${(total / 1024).toFixed(0)} KB before the first frame`);
        noErrors(log);
        await page.close();
      } finally {
        fresh.close();
      }
    },
  },
  {
    name: 'while the first pack is on its way the page shows the title art and a percentage',
    timeout: 40000,
    async run({ browser, url }) {
      const faults = await startFaultyServer(url);
      const release = faults.hold('/packs/menu.bin');
      try {
        const { page, log } = await openGame(browser, faults.url);
        await page.waitForFunction(() => document.querySelector('#loading-title').complete, { timeout: 10000 });
        const percent = await textOf(page, 'loading-percent');
        if (!(await shown(page, 'loading')) || !/^\d+%$/.test(percent)) throw new Error(`the loading screen shows "${percent}"`);
        const title = await page.$eval('#loading-title', (i) => i.naturalWidth);
        if (!(title > 0)) throw new Error('the title art is not drawn');
        console.log(`  loading: ${percent} while the first pack is held`);
        release();
        await firstFrame(log);
        if (await shown(page, 'loading')) throw new Error('the loading screen stayed over the menu');
        noErrors(log);
        await page.close();
      } finally {
        faults.close();
      }
    },
  },
  {
    name: 'a level chosen before its pack arrived waits over the level select with its progress, then plays as always',
    timeout: 60000,
    async run({ browser, url }) {
      const native = nativeTrace(['wait 0.5', `tap ${at.play.x} ${at.play.y}`, 'wait 1.4',
                                  `tap ${levelOne.x} ${levelOne.y}`, 'wait 3']);
      const faults = await startFaultyServer(url);
      const releaseCommon = faults.hold('/packs/common.bin');
      const releaseLevel = faults.hold('/packs/level1.bin');
      try {
        const { page, log } = await openGame(browser, faults.url);
        await firstFrame(log);
        const start = log.lines.length;
        let i = start;
        await page.mouse.click(at.play.x, at.play.y);
        i = await infoAfter(log, i, 'page: waiting for levelselect (common)');
        await frames(page, 30);  // half a second of frames: the game's clock stands still
        if (!(await shown(page, 'waiting'))) throw new Error('no progress over the menu');
        if (log.lines.slice(start).some((e) => e.line === 'scene LevelScene'))
          throw new Error('the level select came before its pack');
        releaseCommon();
        i = await traceAfter(log, i, 'scene LevelScene');
        i = await fadeOver(log, await traceAfter(log, i, 'transition fade 1'));
        const chosen = log.lines.length;
        await page.mouse.click(levelOne.x, levelOne.y);
        i = await infoAfter(log, i, 'page: waiting for level1 (level1)');
        await frames(page, 30);
        const progress = await textOf(page, 'waiting-percent');
        if (!(await shown(page, 'waiting')) || !/^\d+%$/.test(progress)) throw new Error(`the progress shows "${progress}"`);
        if (log.lines.slice(chosen).some((e) => e.line === 'scene LevelScene1')) throw new Error('the level came before its pack');
        releaseLevel();
        i = await traceAfter(log, i, 'scene LevelScene1');
        await traceAfter(log, i, 'transition fade 1');
        if (await shown(page, 'waiting')) throw new Error('the progress stayed over the level');
        noErrors(log);
        // The same lines as the script mode's, tap for tap (the waits only took longer).
        const web = linesUpTo(traceFrom(log, start), 'audio music BGM_Level.mp3 loop');
        await page.close();
        if (native) {
          const expected = linesUpTo(native.slice(native.indexOf('audio effect Button Tap.wav')), 'audio music BGM_Level.mp3 loop');
          if (web.join('\n') !== expected.join('\n'))
            throw new Error(`the page's lines:\n  ${web.join('\n  ')}\nthe script mode's:\n  ${expected.join('\n  ')}`);
        }
      } finally {
        releaseCommon();
        releaseLevel();
        faults.close();
      }
    },
  },
  {
    name: 'Back in the main menu shows the end screen; Play again starts a fresh game, sound on, that plays',
    timeout: 60000,
    async run({ browser, url }) {
      const sound = { x: 253, y: 768 - 259 };
      const { page, log } = await openGame(browser, url);
      await firstFrame(log);
      const startLines = linesUpTo(traceFrom(log, 0), 'transition none');
      let i = log.lines.length;
      await page.mouse.click(sound.x, sound.y);  // sound off: the next start must turn it on again
      i = await traceAfter(log, i, 'audio stop-music');
      await page.keyboard.press('Escape');
      i = await traceAfter(log, i, 'exit');
      i = await infoAfter(log, i, 'web: the game has ended');
      if (!(await shown(page, 'ended'))) throw new Error('no end screen');
      const again = log.lines.length;
      await page.click('#play-again');
      i = await traceAfter(log, i, 'transition none');
      const fresh = linesUpTo(traceFrom(log, again), 'transition none');
      if (fresh.join('\n') !== startLines.join('\n'))
        throw new Error(`the second start printed:\n  ${fresh.join('\n  ')}\nnot:\n  ${startLines.join('\n  ')}`);
      i = await nextLine(log, i, (e) => e.type === 'info' && /^web: first frame drawn/.test(e.line), 10000,
                         '"web: first frame drawn" of the new game');
      await page.mouse.click(at.play.x, at.play.y);
      await traceAfter(log, i, 'scene LevelScene');
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'without WebGL the page says the game needs it, and the game does not start',
    timeout: 40000,
    async run({ engine, url }) {
      const browser = await withTimeout(engine.launch({ webgl: false }), 30000, `starting ${engine.name} without WebGL`);
      try {
        const { page, log } = await openGame(browser, url);
        await log.waitFor((e) => e.type === 'info' && e.line === 'web: no WebGL', 20000, '"web: no WebGL"');
        const text = await textOf(page, 'message-text');
        if (!(await shown(page, 'message')) || !/needs WebGL/.test(text)) throw new Error(`the page says "${text}"`);
        await page.mouse.click(at.play.x, at.play.y);
        await frames(page, 10);
        const scenes = log.lines.filter((e) => e.type === 'log' && /^scene |^audio /.test(e.line));
        if (scenes.length) throw new Error(`the game ran unseen: ${scenes.map((e) => e.line).join(', ')}`);
        await page.close();
      } finally {
        await closeBrowser(browser, engine.name);
      }
    },
  },
  {
    name: 'a damaged .wasm, a failed first pack and a failed level pack: each a message, and Retry recovers; no WebAssembly: a message',
    timeout: 90000,
    async run({ browser, url }) {
      {
        // A browser without WebAssembly (or with it turned off): said at once, no code fetched.
        const page = await browser.newPage();
        const log = new Console(page);
        await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await page.goto(url, { waitUntil: 'load', timeout: 15000 });
        await log.waitFor((e) => e.type === 'info' && /^page: This game needs WebAssembly/.test(e.line), 10000, 'the message');
        if (!(await shown(page, 'message')) || (await shown(page, 'loading'))) throw new Error('no WebAssembly: no message');
        const fetchedCode = await page.evaluate(() => performance.getEntriesByType('resource').some((e) => /hiddenten\.js$/.test(e.name)));
        if (fetchedCode) throw new Error('no WebAssembly: the game\'s code was still loaded');
        console.log(`  no WebAssembly: ${await textOf(page, 'message-text')}`);
        await page.close();
      }
      const cases = [
        { what: 'a damaged .wasm', file: '/hiddenten.wasm', says: /damaged/,
          fault: (f) => f.change('/hiddenten.wasm', (b) => Buffer.concat([Buffer.from('not wasm'), b.subarray(8)])) },
        { what: 'a failed first pack', file: '/packs/menu.bin', says: /could not be downloaded/,
          fault: (f) => f.fail('/packs/menu.bin') },
      ];
      for (const c of cases) {
        const faults = await startFaultyServer(url);
        try {
          c.fault(faults);
          const { page, log } = await openGame(browser, faults.url);
          await log.waitFor((e) => e.type === 'info' && /^page: /.test(e.line) && c.says.test(e.line), 20000, `the message on ${c.what}`);
          if (!(await shown(page, 'message')) || !(await shown(page, 'retry'))) throw new Error(`${c.what}: no message with Retry`);
          console.log(`  ${c.what}: ${await textOf(page, 'message-text')}`);
          faults.clear(c.file);
          await page.click('#retry');
          await log.trace('scene HelloWorld', 20000);
          await firstFrame(log);
          noErrors(log);
          await page.close();
        } finally {
          faults.close();
        }
      }
      // A level's pack that fails while the level waits for it.
      const faults = await startFaultyServer(url);
      const release = faults.hold('/packs/common.bin');
      try {
        faults.fail('/packs/common.bin', 1000);
        const { page, log } = await openGame(browser, faults.url);
        await firstFrame(log);
        let i = log.lines.length;
        await page.mouse.click(at.play.x, at.play.y);
        i = await infoAfter(log, i, 'page: waiting for levelselect (common)');
        release();
        i = await nextLine(log, i, (e) => e.type === 'info' && /^page: A download failed/.test(e.line), 20000, 'the message');
        if (!(await shown(page, 'retry'))) throw new Error('a failed level pack: no Retry');
        console.log(`  a failed level pack: ${await textOf(page, 'message-text')}`);
        faults.clear('/packs/common.bin');
        await page.click('#retry');
        await traceAfter(log, i, 'scene LevelScene');
        noErrors(log);
        await page.close();
      } finally {
        release();
        faults.close();
      }
    },
  },
  {
    name: '"more" with an empty address is refused with one line and opens nothing',
    timeout: 40000,
    async run({ browser, url }) {
      const faults = await startFaultyServer(url);
      faults.change('/', (html) => html.toString().replace(/data-more-url="[^"]*"/, 'data-more-url=""'));
      try {
        const { page, log } = await openGame(browser, faults.url);
        await firstFrame(log);
        let opened = 0;
        const count = () => ++opened;
        browser.on('targetcreated', count);
        const i = log.lines.length;
        await page.mouse.click(at.more.x, at.more.y);
        await traceAfter(log, i, 'host more');
        await infoAfter(log, i, 'page: no usable more link (data-more-url); "more" does nothing');
        await frames(page, 10);
        browser.off('targetcreated', count);
        const said = log.lines.slice(i).filter((e) => /^page: .*more/.test(e.line));
        if (said.length !== 1 || opened) throw new Error(`${said.length} lines, ${opened} tabs opened`);
        noErrors(log);
        await page.close();
      } finally {
        faults.close();
      }
    },
  },
  {
    name: 'after one visit the game plays offline: with its server gone a second visit plays level 1',
    timeout: 90000,
    async run({ browser, outDir }) {
      const { page, own } = await visitOwnSite(browser, outDir);
      const [name, files] = await singleCache(page);
      console.log(`  ${files} files in ${name}`);
      await own.stop();
      const log = new Console(page);
      await page.reload({ waitUntil: 'load', timeout: 15000 });
      await firstFrame(log);
      let i = log.lines.length;
      await page.mouse.click(at.play.x, at.play.y);
      i = await traceAfter(log, i, 'scene LevelScene');
      await fadeOver(log, await traceAfter(log, i, 'transition fade 1'));
      await page.mouse.click(levelOne.x, levelOne.y);
      await traceAfter(log, i, 'scene LevelScene1');
      noErrors(log);
      await page.close();
    },
  },
  {
    name: 'a new build replaces the old offline cache on the next visit',
    timeout: 60000,
    needs: ['serviceWorkerUpdate'],
    async run({ browser, outDir }) {
      const { page, own, copy } = await visitOwnSite(browser, outDir);
      try {
        const [first] = await singleCache(page);
        // The next build: another worker (its build id), served from now on.
        const worker = path.join(copy, 'sw.js');
        for (const c of ['.gz', '.br']) rmSync(worker + c, { force: true });
        const next = first.replace(/^hiddenten-/, '') + '-next';
        writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const BUILD = '[^']*'/, `const BUILD = '${next}'`));
        const log = new Console(page);
        await page.reload({ waitUntil: 'load', timeout: 15000 });
        await firstFrame(log);
        const [replaced, files] = await singleCache(page, `hiddenten-${next}`);
        console.log(`  ${first} replaced by ${replaced} (${files} files)`);
        noErrors(log);
        await page.close();
      } finally {
        own.stop();
      }
    },
  },
);

// Moments played in script time by the page (?script=) and by the native build,
// drawn by WebGL and by EGL, and compared: the renderer's whole path on WebGL 1.
const moments = [
  { name: 'main menu', lines: ['wait 0.5'] },
  { name: 'fading to the level select', lines: ['wait 0.5', 'tap 519 515', 'wait 0.25'] },
  { name: 'level select', lines: ['wait 0.5', 'tap 519 515', 'wait 2'] },
  { name: 'level 3 with its labels', lines: ['design-tap 519 253', 'wait 1.4', 'design-tap 509 504', 'wait 3'] },
  { name: 'level 3, a find\'s particles', lines: ['design-tap 519 253', 'wait 1.4', 'design-tap 509 504', 'wait 3',
                                                 'design-tap 567 258', 'wait 0.3'] },
];
for (const moment of moments) {
  tests.push({
    name: `WebGL draws the ${moment.name} as the native EGL build does`,
    timeout: 30000,
    async run({ browser, url, outDir }) {
      const native = path.join(outDir, `still-${moment.name.replace(/\W+/g, '-')}-native.png`);
      if (!nativeScreenshot(native, moment.lines)) return 'skipped: no native build (build/hiddenten) with EGL here';
      const page = await browser.newPage();
      await page.setViewport(viewport);
      const log = new Console(page);
      const script = [...moment.lines, 'screenshot canvas'].join(';');
      await page.goto(`${url}?script=${encodeURIComponent(script)}`, { waitUntil: 'load', timeout: 15000 });
      await log.waitFor((e) => e.type === 'info' && e.line === 'web: still frame drawn', 20000,
                        '"web: still frame drawn"');
      const file = path.join(outDir, `still-${moment.name.replace(/\W+/g, '-')}.png`);
      const shot = await page.screenshot({ path: file });
      const errors = log.errors();
      await page.close();
      if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
      const diff = await meanDifference(browser, shot, readFileSync(native));
      if (diff.error) throw new Error(diff.error);
      console.log(`  mean difference ${diff.mean.toFixed(2)} of 255 (${path.relative(repo, file)})`);
      if (diff.mean > 2) throw new Error(`the frame differs from the native one by ${diff.mean.toFixed(2)}`);
    },
  });
}

// --- the runner --------------------------------------------------------------------
let server = null;
let passed = 0;
let failed = 0;
let skipped = 0;
// Each engine plays every test, in a browser of its own; the outcome lines name the engine.
async function runIn(engine) {
  const chosen = tests.filter((test) => !filter || test.name.includes(filter));
  if (!chosen.length) return;
  let browser = null;
  // Each engine's screenshots in a folder of their own.
  const engineOut = path.join(outDir, engine.name);
  mkdirSync(engineOut, { recursive: true });
  try {
    browser = await withTimeout(engine.launch(), 30000, `starting ${engine.name}`);
    if (engine.lacks.audio) console.log(`# [${engine.name}] sounds are not heard: ${engine.lacks.audio}`);
    for (const test of chosen) {
      const label = `[${engine.name}] ${test.name}`;
      const lacking = (test.needs || []).find((need) => engine.lacks[need]);
      if (lacking && onCI && machineLimits.has(lacking)) {
        ++failed;
        console.log(`FAIL - ${label}: cannot run on this machine, and CI (CI=true) runs every case: ${engine.lacks[lacking]}`);
        continue;
      }
      if (lacking) {
        ++skipped;
        console.log(`skip - ${label}: ${engine.lacks[lacking]}`);
        continue;
      }
      const started = Date.now();
      let own = null;  // a browser of the test's own
      try {
        if (test.coarsePointer && engine.coarsePointerByLaunch)
          own = await withTimeout(engine.launch({ coarsePointer: true }), 30000, `starting ${engine.name} with a coarse pointer`);
        const outcome = await withTimeout(test.run({ browser: own || browser, engine, url: server.url, shippedUrl: shipped.url, outDir: engineOut }),
                                          test.timeout, label);
        if (typeof outcome === 'string' && outcome.startsWith('skipped')) {
          ++skipped;
          console.log(`skip - ${label}: ${outcome.slice('skipped: '.length)}`);
        } else {
          ++passed;
          console.log(`ok - ${label} (${Date.now() - started} ms)`);
        }
      } catch (e) {
        ++failed;
        console.log(`FAIL - ${label}: ${e.message}`);
        // A test that timed out may leave pages behind: the next test starts clean.
        // (The browser's first tab stays: Firefox closes with its last one.)
        for (const p of (await browser.pages().catch(() => [])).slice(1)) await p.close().catch(() => {});
      } finally {
        if (own) await closeBrowser(own, `${engine.name} with a coarse pointer`);
      }
    }
  } catch (e) {
    ++failed;
    console.log(`FAIL - [${engine.name}] setting up the browser: ${e.message}`);
  } finally {
    if (browser) await closeBrowser(browser, engine.name);
  }
}
let shipped = null;
try {
  server = await startServer(testSite);
  shipped = await startServer(path.join(repo, 'build-web', 'site'));
  for (const engine of engines) {
    if (only && engine.name !== only) continue;
    await runIn(engine);
  }
} catch (e) {
  ++failed;
  console.log(`FAIL - setting up the browser tests: ${e.message}`);
} finally {
  for (const s of [server, shipped]) if (s) s.stop();
}
if (passed + failed + skipped === 0) console.log(`no test matches "${filter}"`);
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exitCode = failed || passed === 0 ? 1 : 0;
