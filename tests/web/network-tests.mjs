// The browser build on a bad network, in both engines (headless Chromium and
// Firefox ESR in a window, as in browser-tests.mjs): every failed download has
// a way forward (Retry fetches again, a stall becomes a message, a damaged
// packs.json is refused, the way back to the menu, Back while a level waits),
// the service worker keeps no damaged copy, a new build fetches only what
// changed and a page of the old build it takes over is led to a reload, and the first visit over one shared slow link (tests/web/shaping-proxy.mjs,
// the browser's proxy) sends each file once and leaves the site playable offline.
// The faults come from a small server of the test's own in front of the site.
// Figures are printed, never asserted on time (bench/web_first_visit.mjs
// measures the first visit at a phone's speed).
//   node tests/web/network-tests.mjs [--out DIR] [--browser chromium|firefox] [FILTER]
// Run through tests/web/run.sh, which installs puppeteer-core and bounds the time.
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {
  closeBrowser, Console as ConsoleLines, forward, frames, launchChromium, launchFirefox, parseArgs, repo,
  startServer, viewport, withTimeout,
} from './harness.mjs';
import { startShapingProxy } from './shaping-proxy.mjs';

const { outDir, filter, only } = parseArgs(process.argv.slice(2), {
  suite: 'network tests', file: 'network-tests.mjs', outDir: path.join(repo, 'build-web', 'test-out'),
});
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// --- the servers ------------------------------------------------------------------
// What a bad network does to one file, as the test's server in front of the
// site plays it (the file's own bytes, not a compressed copy):
//   short    the whole response, but the body's second half missing
//   damaged  one byte changed, the size kept
//   status   an HTTP error
//   drop     the headers and half the body, then the connection closes
//   stall    the headers and half the body, then nothing (the connection open)
//   body     the body changed by a function
//   hold     nothing at all until the test lets it go (fault() returns the release), then the file
const faultKinds = {
  short: (body, res, headers) => { res.writeHead(200, { ...headers, 'content-length': body.length >> 1 }); res.end(body.subarray(0, body.length >> 1)); },
  damaged: (body, res, headers) => { const b = Buffer.from(body); b[b.length >> 1] ^= 0x55; res.writeHead(200, headers); res.end(b); },
  drop: (body, res, headers) => { res.writeHead(200, headers); res.write(body.subarray(0, body.length >> 1), () => res.destroy()); },
  stall: (body, res, headers, held) => { res.writeHead(200, headers); res.write(body.subarray(0, body.length >> 1)); held.add(res); },
};
async function startFaultyServer(target) {
  const rules = new Map();  // path -> { kind, status, body }
  const requests = [];      // every path asked for, in order
  const held = new Set();   // stalled responses, ended at close
  const server = http.createServer(async (req, res) => {
    const pathname = new URL(req.url, target).pathname;
    requests.push(pathname);
    let r = rules.get(pathname);
    if (r && r.kind === 'hold') {
      await r.held;
      r = null;
    }
    if (r && r.kind === 'status') {
      res.writeHead(r.status, { 'Content-Type': 'text/plain' });
      return res.end('failed by the test\n');
    }
    // The fault is played on the file's own bytes.
    const played = r && ((whole, up) => {
      const out = { ...up.headers };
      delete out['content-length'];
      if (r.kind === 'body') {
        const body = Buffer.from(r.body(whole));
        res.writeHead(up.statusCode, { ...out, 'content-length': body.length });
        return res.end(body);
      }
      faultKinds[r.kind](whole, res, { ...out, 'content-length': whole.length }, held);
    });
    forward(target, req, res, { whole: played });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    fault(p, kind, extra = {}) {
      let release = null;
      const held = kind === 'hold' ? new Promise((resolve) => { release = resolve; }) : null;
      rules.set(p, { kind, held, ...extra });
      return () => { rules.delete(p); if (release) release(); };
    },
    clear(p) { rules.delete(p); },
    close() {
      for (const res of held) res.destroy();
      for (const [p, r] of rules) if (r.kind === 'hold') rules.delete(p);  // held requests end with the server
      server.closeAllConnections();
      server.close();
    },
  };
}

// --- the browsers ----------------------------------------------------------------------
// launch(proxy) starts a browser of the engine with a fresh profile; with a
// proxy's port, every request of its pages and workers goes through it,
// loopback addresses included.
const engines = [
  {
    name: 'chromium',
    launch: (proxy) => launchChromium(proxy ? [`--proxy-server=http://127.0.0.1:${proxy}`, '--proxy-bypass-list=<-loopback>'] : []),
    lacks: {
      // As in browser-tests.mjs: seen here, not understood.
      serviceWorkerUpdate: 'updating an installed service worker closes the page\'s DevTools target in headless Chromium here',
    },
  },
  {
    name: 'firefox',
    launch: (proxy) => launchFirefox(proxy ? {
      'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': proxy,
      'network.proxy.allow_hijacking_localhost': true, 'network.proxy.no_proxies_on': '',
    } : {}),
    lacks: {},
  },
];

// --- console lines -------------------------------------------------------------------------
class Console extends ConsoleLines {
  // The index of the first line from `from` on for which match(entry) holds, waiting for it.
  after(from, match, what, ms = 20000) {
    return this.waitFor(match, ms, what, from).then((entry) => this.lines.indexOf(entry, from));
  }
  trace(from, line, ms) { return this.after(from, (e) => e.type === 'log' && e.line === line, `"${line}"`, ms); }
  info(from, pattern, ms) { return this.after(from, (e) => e.type === 'info' && pattern.test(e.line), String(pattern), ms); }
  firstFrame(from = 0) { return this.info(from, /^web: first frame drawn/); }
  noErrors() {
    const errors = this.lines.filter((e) => e.type === 'pageerror' || /^log error:|^error:/.test(e.line));
    if (errors.length) throw new Error('errors on the console:\n  ' + errors.map((e) => e.line).join('\n  '));
  }
}
async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = new Console(page);
  await page.goto(url, { waitUntil: 'load', timeout: 15000 });
  return { page, log };
}
const shown = (page, id) => page.$eval(`#${id}`, (e) => !e.hidden && getComputedStyle(e).display !== 'none');
const textOf = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);
// The fade that began at console line `from` is over: touches count again.
const fadeOver = (log, from) => log.info(from, /^web: transition over$/);

// In view pixels of the 1024 x 768 page (the design grid's y is up, the page's down).
const at = {
  play: { x: 519, y: 768 - 253 },
  level: (n) => ({ x: [178, 341, 509, 676, 841][(n - 1) % 5], y: 768 - [504, 363, 221][Math.floor((n - 1) / 5)] }),
};
const click = (page, p) => page.mouse.click(p.x, p.y);
// From the menu to the level select; returns the console index after its fade.
async function intoLevelSelect(page, log) {
  let i = log.lines.length;
  await click(page, at.play);
  i = await log.trace(i, 'scene LevelScene');
  return fadeOver(log, await log.trace(i, 'transition fade 1'));
}

// A copy of the shipped site, for the tests that change it or end its server.
function siteCopy(name) {
  const copy = path.join(outDir, `${name}-${process.pid}`);
  rmSync(copy, { recursive: true, force: true });
  cpSync(path.join(repo, 'build-web', 'site'), copy, { recursive: true });
  return copy;
}
// The service worker's cache of the site: file -> SHA-256 of the copy kept.
const keptFiles = (page) => page.evaluate(async () => {
  const names = (await caches.keys()).filter((n) => n.startsWith('hiddenten-'));
  const kept = {};
  for (const name of names) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      kept[request.url.replace(location.origin + '/', '') || './'] = (await cache.match(request)).headers.get('x-hiddenten-sha256');
    }
  }
  return { names, kept };
});
// The site's files the worker keeps, from its sw.js: file -> SHA-256.
const workerList = (dir) => new Map(JSON.parse(`[${/const FILES = new Map\(\[(.*)\]\);/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]}]`));
// Waits (polling the page, bounded) until the worker's cache holds `wanted(kept)`.
async function cacheHolds(page, wanted, what, ms = 30000) {
  let seen = null;
  for (const until = Date.now() + ms; Date.now() < until;) {
    seen = await keptFiles(page);
    if (wanted(seen)) return seen;
    await frames(page, 10);
  }
  throw new Error(`the worker's cache never held ${what}: ${JSON.stringify(seen && Object.keys(seen.kept))}`);
}

// --- the tests -----------------------------------------------------------------------------
const tests = [];

// Each broken download, where the player meets it: before the menu (the
// first stage) or in the level select waiting for its pack.
const brokenDownloads = [
  { what: 'a pack of the wrong size', file: '/packs/menu.bin', kind: 'short', says: /bytes, not/ },
  { what: 'a damaged body', file: '/hiddenten.wasm', kind: 'damaged', says: /damaged on its way/ },
  { what: 'an HTTP error', file: '/packs.json', kind: 'status', status: 500, says: /HTTP 500/ },
  { what: 'a dropped connection', file: '/packs/menu.bin', kind: 'drop', says: /could not be downloaded/ },
  { what: 'a stalled download', file: '/hiddenten.wasm', kind: 'stall', says: /no data for 3 s/ },
  { what: 'a level pack of the wrong size', file: '/packs/common.bin', kind: 'short', level: true, says: /bytes, not/ },
  { what: 'a stalled level pack', file: '/packs/common.bin', kind: 'stall', level: true, says: /no data for 3 s/ },
];
tests.push({
  name: 'every broken download ends in its message with Retry, and Retry fetches it again: ' +
        brokenDownloads.map((c) => c.what).join(', '),
  timeout: 120000,
  async run({ browser, testUrl }) {
    for (const c of brokenDownloads) {
      const faults = await startFaultyServer(testUrl);
      try {
        faults.fault(c.file, c.kind, { status: c.status });
        // The stall limit lowered for the test (the shipped page waits 10 s).
        const { page, log } = await openGame(browser, `${faults.url}?stall=3`);
        let i = 0;
        if (c.level) {
          i = await log.firstFrame();
          await click(page, at.play);
          i = await log.info(i, /^page: waiting for levelselect/);
        }
        i = await log.info(i, c.says);
        if (!(await shown(page, 'message')) || !(await shown(page, 'retry')) || (await shown(page, 'waiting')))
          throw new Error(`${c.what}: no message with Retry alone`);
        console.log(`  ${c.what}: ${await textOf(page, 'message-text')}`);
        const asked = faults.requests.filter((p) => p === c.file).length;
        faults.clear(c.file);
        await page.click('#retry');
        if (c.level) await log.trace(i, 'scene LevelScene');
        else await log.firstFrame(i);
        if (faults.requests.filter((p) => p === c.file).length !== asked + 1) throw new Error(`${c.what}: Retry did not fetch ${c.file} again`);
        log.noErrors();
        await page.close();
      } finally {
        faults.close();
      }
    }
  },
});

// packs.json as a damaged server or a bad build might send it.
const damagedIndexes = [
  { what: 'an offset past its pack', change: (x) => { x.packs[0].files[1][1] = x.packs[0].size; }, says: /past the end of pack menu/ },
  { what: 'a name outside the content folder', change: (x) => { x.packs[0].files[0][0] = '/assets/../etc/passwd'; }, says: /outside the content folder/ },
  { what: 'a pack outside packs/', change: (x) => { x.packs[2].url = 'packs/../hiddenten.wasm'; }, says: /outside packs/ },
  { what: 'no parts', change: (x) => { delete x.parts; }, says: /parts missing/ },
  { what: 'no hash', change: (x) => { delete x.packs[1].hash; }, says: /no size or hash/ },
  { what: 'no JSON at all', text: '{"packs": [', says: /not JSON/ },
];
tests.push({
  name: 'a packs.json that does not hold together is refused before use with one message; Retry from the fixed server plays: ' +
        damagedIndexes.map((c) => c.what).join(', '),
  timeout: 90000,
  async run({ browser, testUrl }) {
    for (const c of damagedIndexes) {
      const faults = await startFaultyServer(testUrl);
      try {
        faults.fault('/packs.json', 'body', {
          body: (b) => c.text || (() => { const x = JSON.parse(b); c.change(x); return JSON.stringify(x); })(),
        });
        const { page, log } = await openGame(browser, faults.url);
        const i = await log.info(0, /does not hold together/);
        const message = log.lines[i].line;
        if (!c.says.test(message)) throw new Error(`${c.what}: the message says "${message}"`);
        await frames(page, 10);
        const said = log.lines.filter((e) => e.type === 'info' && /^page: /.test(e.line) && !/service worker/.test(e.line));
        if (said.length !== 1 || !(await shown(page, 'retry')) || (await shown(page, 'loading')))
          throw new Error(`${c.what}: ${said.length} messages, or no Retry, or the loading screen stayed`);
        if (log.lines.some((e) => e.type === 'log' && /^scene /.test(e.line))) throw new Error(`${c.what}: the game started`);
        console.log(`  ${c.what}: ${message}`);
        faults.clear('/packs.json');
        await page.click('#retry');
        await log.firstFrame(i);
        log.noErrors();
        await page.close();
      } finally {
        faults.close();
      }
    }
  },
});

tests.push({
  name: 'Back while a level waits for its pack ends the wait and its panel: the menu plays, and the level once its pack is here',
  timeout: 60000,
  async run({ browser, testUrl }) {
    const faults = await startFaultyServer(testUrl);
    const release = faults.fault('/packs/level1.bin', 'hold');  // on its way, for as long as the test wants
    try {
      // No stall for the test's span, however slow the machine.
      const { page, log } = await openGame(browser, `${faults.url}?stall=600`);
      await log.firstFrame();
      let i = await intoLevelSelect(page, log);
      await click(page, at.level(1));
      i = await log.info(i, /^page: waiting for level1 /);
      await frames(page, 10);
      if (!(await shown(page, 'waiting'))) throw new Error('no progress panel');
      const back = log.lines.length;
      await page.keyboard.press('Escape');
      i = await log.trace(await log.trace(back, 'scene HelloWorld'), 'transition none');
      await frames(page, 30);
      if (await shown(page, 'waiting')) throw new Error('the panel stayed after Back');
      if (log.lines.slice(back).some((e) => e.line === 'scene LevelScene1')) throw new Error('the level opened after Back');
      // The menu plays: Play opens the level select at once (its pack is here).
      i = await intoLevelSelect(page, log);
      release();
      await click(page, at.level(1));
      i = await log.trace(i, 'scene LevelScene1');
      if (await shown(page, 'waiting')) throw new Error('the panel is over the level');
      log.noErrors();
      await page.close();
    } finally {
      faults.close();
    }
  },
});

tests.push({
  name: 'offline, a level not here gives the message with the way back to the menu and the levels that are here; level 1 then plays',
  timeout: 60000,
  async run({ browser, testUrl, outDir: out }) {
    const faults = await startFaultyServer(testUrl);
    faults.fault('/packs/level2.bin', 'hold');
    try {
      const { page, log } = await openGame(browser, faults.url);
      await log.firstFrame();
      await log.info(0, /^page: pack level1 arrived$/);
      await log.info(0, /^page: pack levelmusic arrived$/);
      faults.close();  // the network is gone (level 2's pack still held back)
      let i = await intoLevelSelect(page, log);
      await click(page, at.level(2));
      i = await log.info(i, /^page: A download failed/);
      const text = await textOf(page, 'message-text');
      if (!/level 1 is here/.test(text) || !(await shown(page, 'message-back')) || !(await shown(page, 'retry')))
        throw new Error(`the message: "${text}"`);
      console.log(`  ${text}`);
      await page.screenshot({ path: path.join(out, 'offline-message.png') });
      await page.click('#retry');  // still offline: the same message again
      i = await log.info(i + 1, /^page: A download failed/);
      await page.click('#message-back');
      i = await log.trace(await log.trace(i, 'scene HelloWorld'), 'transition none');
      await frames(page, 5);  // the menu is on the screen
      if ((await shown(page, 'message')) || (await shown(page, 'waiting'))) throw new Error('a panel stayed over the menu');
      i = await intoLevelSelect(page, log);
      await click(page, at.level(1));
      await log.trace(i, 'scene LevelScene1');
      log.noErrors();
      await page.close();
    } finally {
      faults.close();
    }
  },
});

tests.push({
  name: 'a pack damaged on its way is kept by no cache: Retry from the fixed server plays the level, and the worker keeps that copy',
  timeout: 90000,
  async run({ browser }) {
    const copy = siteCopy('damaged-pack');
    const own = await startServer(copy);
    const faults = await startFaultyServer(own.url);
    faults.fault('/packs/level1.bin', 'damaged');
    const list = workerList(copy);
    try {
      const { page, log } = await openGame(browser, faults.url);
      await log.firstFrame();
      await log.info(0, /^page: every pack fetched$/, 30000);
      // Everything else kept; the damaged pack nowhere.
      await cacheHolds(page, (s) => Object.keys(s.kept).length === list.size - 1, `${list.size - 1} files`);
      const { kept } = await keptFiles(page);
      if ('packs/level1.bin' in kept) throw new Error('the worker kept the damaged pack');
      const wrong = Object.entries(kept).filter(([f, h]) => list.get(f) !== h);
      if (wrong.length) throw new Error(`copies that differ from the list: ${wrong.map(([f]) => f).join(', ')}`);
      let i = await intoLevelSelect(page, log);
      await click(page, at.level(1));
      i = await log.info(i, /^page: A download failed \(packs\/level1\.bin: damaged on its way/);
      faults.clear('/packs/level1.bin');
      await page.click('#retry');
      await log.trace(i, 'scene LevelScene1');
      await cacheHolds(page, (s) => s.kept['packs/level1.bin'] === list.get('packs/level1.bin'), 'the fixed pack');
      log.noErrors();
      await page.close();
    } finally {
      faults.close();
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  },
});

// The next build of a site copy with one pack changed: the pack, packs.json
// and sw.js rewritten as scripts/build-web.sh would, their compressed copies gone.
function nextBuild(dir, pack) {
  const file = path.join(dir, pack);
  const bytes = Buffer.concat([readFileSync(file), Buffer.from([0])]);  // a byte more after its files: they play the same
  writeFileSync(file, bytes);
  const index = JSON.parse(readFileSync(path.join(dir, 'packs.json'), 'utf8'));
  Object.assign(index.packs.find((p) => p.url === pack), { size: bytes.length, hash: sha256(bytes) });
  writeFileSync(path.join(dir, 'packs.json'), JSON.stringify(index));
  const list = workerList(dir);
  list.set(pack, sha256(bytes));
  list.set('packs.json', sha256(readFileSync(path.join(dir, 'packs.json'))));
  const worker = readFileSync(path.join(dir, 'sw.js'), 'utf8')
    .replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'")
    .replace(/const FILES = new Map\(\[.*\]\);/, `const FILES = new Map(${JSON.stringify([...list])});`);
  writeFileSync(path.join(dir, 'sw.js'), worker);
  for (const f of [pack, 'packs.json', 'sw.js']) for (const c of ['.br', '.gz']) rmSync(path.join(dir, f + c), { force: true });
  return list;
}
tests.push({
  name: 'a new build fetches only the files that changed, and then plays offline',
  timeout: 90000,
  needs: ['serviceWorkerUpdate'],
  async run({ browser }) {
    const copy = siteCopy('next-build');
    const own = await startServer(copy);
    const faults = await startFaultyServer(own.url);
    try {
      const { page, log } = await openGame(browser, faults.url);
      await log.firstFrame();
      const first = workerList(copy);
      await cacheHolds(page, (s) => s.names.length === 1 && Object.keys(s.kept).length === first.size, `all ${first.size} files`);
      const list = nextBuild(copy, 'packs/level15.bin');
      const from = faults.requests.length;
      const again = new Console(page);
      await page.reload({ waitUntil: 'load', timeout: 15000 });
      await again.firstFrame();
      const next = await cacheHolds(page, (s) => s.names.length === 1 && /-next$/.test(s.names[0]) &&
        [...list].every(([f, h]) => s.kept[f] === h), 'the next build');
      const asked = [...new Set(faults.requests.slice(from))].sort();
      console.log(`  the next build fetched ${asked.join(', ')}; ${Object.keys(next.kept).length} files in ${next.names[0]}`);
      const expected = ['/packs.json', '/packs/level15.bin', '/sw.js'];
      if (asked.join(' ') !== expected.join(' ')) throw new Error(`fetched ${asked.join(', ')}, not ${expected.join(', ')}`);
      if (faults.requests.slice(from).length !== asked.length) throw new Error('a file was fetched twice');
      faults.close();
      own.stop();
      const offline = new Console(page);
      await page.reload({ waitUntil: 'load', timeout: 15000 });
      await offline.firstFrame();
      offline.noErrors();
      await page.close();
    } finally {
      faults.close();
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  },
});

tests.push({
  name: 'a page still playing the old build when the new one takes over: the changed pack it waits for offers a reload, which plays the new build',
  timeout: 90000,
  needs: ['serviceWorkerUpdate'],
  async run({ browser }) {
    const copy = siteCopy('taken-over');
    const own = await startServer(copy);
    try {
      const { page, log } = await openGame(browser, own.url);
      await log.firstFrame();
      const first = workerList(copy);
      await cacheHolds(page, (s) => Object.keys(s.kept).length === first.size, `all ${first.size} files`);
      // The old build's copy of level 15 never came (a visit cut short), and the next build changes it.
      await page.evaluate(async () => {
        const name = (await caches.keys()).find((n) => n.startsWith('hiddenten-'));
        await (await caches.open(name)).delete(new URL('packs/level15.bin', location.href).href);
      });
      nextBuild(copy, 'packs/level15.bin');
      await page.evaluateOnNewDocument(() => {
        navigator.serviceWorker.addEventListener('controllerchange', () => console.info('test: another worker took the page over'));
      });
      const log2 = new Console(page);
      await page.reload({ waitUntil: 'load', timeout: 15000 });
      await log2.firstFrame();
      let i = await log2.info(0, /^test: another worker took the page over$/);
      i = await intoLevelSelect(page, log2);
      await click(page, at.level(15));
      i = await log2.info(i, /^page: A new version of the game has arrived/);
      const log3 = new Console(page);
      await page.click('#retry');  // reloads
      await log3.firstFrame();
      i = await intoLevelSelect(page, log3);
      await click(page, at.level(15));
      await log3.trace(i, 'scene LevelScene15');
      log3.noErrors();
      await page.close();
    } finally {
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  },
});

tests.push({
  name: 'the first visit over one shared slow link (page and worker behind the shaping proxy): each file sent once, and then the site plays offline',
  timeout: 120000,
  ownBrowser: true,
  async run({ engine }) {
    const copy = siteCopy('first-visit');
    const own = await startServer(copy);
    // A fast link for the test's time (bench/web_first_visit.mjs plays a phone's 200 KB/s):
    // the same sharing, the same order of bytes.
    const proxy = await startShapingProxy({ rate: 2 * 1024 * 1024, latencyMs: 40 });
    const browser = await withTimeout(engine.launch(proxy.port), 30000, `starting ${engine.name} behind the proxy`);
    try {
      const { page, log } = await openGame(browser, own.url);
      const menu = Number(/(\d+) ms/.exec(log.lines[await log.firstFrame()].line)[1]);
      const list = workerList(copy);
      await cacheHolds(page, (s) => Object.keys(s.kept).length === list.size, `all ${list.size} files`, 60000);
      const sent = proxy.sent.filter((e) => e.status === 200);
      const byPath = new Map();
      for (const e of sent) byPath.set(e.path, (byPath.get(e.path) || 0) + 1);
      // Chromium fetches the tab's icon outside the page's HTTP cache, where the worker cannot find it.
      const twice = [...byPath].filter(([p, n]) => n > 1 && !(engine.name === 'chromium' && p === '/icon-48.png'))
        .map(([p, n]) => `${p} ${n} times`);
      const bytes = sent.reduce((sum, e) => sum + e.bytes, 0);
      console.log(`  first menu ${menu} ms; ${sent.length} responses, ${(bytes / 1048576).toFixed(2)} MB through the link` +
                  (twice.length ? `; sent twice: ${twice.join(', ')}` : ''));
      if (twice.length) throw new Error(`files sent twice: ${twice.join(', ')}`);
      if (!proxy.sent.some((e) => e.path === '/packs/level15.bin')) throw new Error('the page did not go through the proxy');
      // The link and the server gone: the site plays from the worker.
      proxy.close();
      own.stop();
      const offline = new Console(page);
      await page.reload({ waitUntil: 'load', timeout: 15000 });
      await offline.firstFrame();
      let i = await intoLevelSelect(page, offline);
      await click(page, at.level(1));
      await offline.trace(i, 'scene LevelScene1');
      offline.noErrors();
    } finally {
      await closeBrowser(browser);
      proxy.close();
      own.stop();
      rmSync(copy, { recursive: true, force: true });
    }
  },
});

// --- the runner --------------------------------------------------------------------------------
let passed = 0, failed = 0, skipped = 0;
async function runIn(engine, urls) {
  const chosen = tests.filter((t) => !filter || t.name.includes(filter));
  if (!chosen.length) return;
  const engineOut = path.join(outDir, engine.name);
  mkdirSync(engineOut, { recursive: true });
  let browser = null;
  try {
    for (const test of chosen) {
      const label = `[${engine.name}] ${test.name}`;
      const lacking = (test.needs || []).find((need) => engine.lacks[need]);
      if (lacking) {
        ++skipped;
        console.log(`skip - ${label}: ${engine.lacks[lacking]}`);
        continue;
      }
      if (!test.ownBrowser && !browser) browser = await withTimeout(engine.launch(), 30000, `starting ${engine.name}`);
      const started = Date.now();
      try {
        await withTimeout(test.run({ browser, engine, ...urls, outDir: engineOut }), test.timeout, label);
        ++passed;
        console.log(`ok - ${label} (${Date.now() - started} ms)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL - ${label}: ${e.message}`);
        if (browser) for (const p of (await browser.pages().catch(() => [])).slice(1)) await p.close().catch(() => {});
      }
    }
  } catch (e) {
    ++failed;
    console.log(`FAIL - [${engine.name}] setting up the browser: ${e.message}`);
  } finally {
    if (browser) await closeBrowser(browser);
  }
}
let server = null;
try {
  mkdirSync(outDir, { recursive: true });
  server = await startServer(path.join(repo, 'build-web', 'test-site'));
  for (const engine of engines) {
    if (only && engine.name !== only) continue;
    await runIn(engine, { testUrl: server.url });
  }
} catch (e) {
  ++failed;
  console.log(`FAIL - setting up the network tests: ${e.message}`);
} finally {
  if (server) server.stop();
}
if (passed + failed + skipped === 0) console.log(`no network test matches "${filter}"`);
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
process.exitCode = failed || passed === 0 ? 1 : 0;
