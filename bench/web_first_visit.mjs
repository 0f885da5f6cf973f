// The browser build's first visit as a phone plays it: the shipped site
// (build-web/site, its service worker on) in a fresh profile of headless
// Chromium (or Firefox), the whole browser behind tests/web/shaping-proxy.mjs
// as its proxy, so that the page and the worker share one link (200 KB/s,
// 150 ms unless told otherwise). A player taps Play one second after the menu
// shows and level 1 one second after the level select shows. Prints each
// time with its goal and ratio (below 1 meets it), the bytes sent, any file
// sent twice, and when the site could play offline.
//   node bench/web_first_visit.mjs [--browser chromium|firefox] [--rate BYTES_PER_S] [--latency MS] [--runs N]
// (needs scripts/build-web.sh and tests/web/run.sh's puppeteer-core once;
// Firefox needs a display: run it under xvfb-run)
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startShapingProxy } from '../tests/web/shaping-proxy.mjs';

const repo = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(repo, 'build-web', 'node', 'package.json'));
const puppeteer = require('puppeteer-core');
const options = { browser: 'chromium', rate: 200 * 1024, latency: 150, runs: 1 };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
  const name = argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= argv.length) {
    console.error('usage: web_first_visit.mjs [--browser chromium|firefox] [--rate BYTES_PER_S] [--latency MS] [--runs N]');
    process.exit(2);
  }
  options[name] = name === 'browser' ? argv[i + 1] : Number(argv[i + 1]);
}
const goals = { menu: 4000, select: 2000, level: 3000 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function launch(proxyPort) {
  if (options.browser === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: false, protocolTimeout: 120000,
      args: ['--width=1024', '--height=768'],
      extraPrefsFirefox: {
        'network.proxy.type': 1, 'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': proxyPort,
        'network.proxy.allow_hijacking_localhost': true, 'network.proxy.no_proxies_on': '',
      },
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, protocolTimeout: 120000,
    args: ['--headless=new', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
           '--window-size=1024,768', `--proxy-server=http://127.0.0.1:${proxyPort}`, '--proxy-bypass-list=<-loopback>',
           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
}

const server = spawn(process.execPath, [path.join(repo, 'tests', 'web', 'serve.mjs'), path.join(repo, 'build-web', 'site')],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  server.stdout.once('data', (t) => resolve(/(http:\S+)/.exec(String(t))[1]));
  server.once('exit', () => reject(new Error('the server did not start')));
});

// One first visit; times in ms from navigation (the menu) or from the tap.
async function visit() {
  const proxy = await startShapingProxy({ rate: options.rate, latencyMs: options.latency });
  const browser = await launch(proxy.port);
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: 1024, height: 768 });
    const lines = [];
    const waiters = [];
    page.on('console', (m) => {
      const line = { text: m.text(), at: Date.now() };
      lines.push(line);
      for (const w of waiters.splice(0)) if (!w(line)) waiters.push(w);
    });
    const seen = (pattern, ms = 120000) => new Promise((resolve, reject) => {
      const found = lines.find((l) => pattern.test(l.text));
      if (found) return resolve(found);
      const timer = setTimeout(() => reject(new Error(`no ${pattern} in ${ms / 1000} s`)), ms);
      waiters.push((l) => pattern.test(l.text) && (clearTimeout(timer), resolve(l), true));
    });
    const started = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    const menuLine = await seen(/^web: first frame drawn/);
    const menu = Number(/(\d+) ms/.exec(menuLine.text)[1]);
    await sleep(1000);
    const playAt = Date.now();
    await page.mouse.click(519, 768 - 253);
    const select = (await seen(/^scene LevelScene$/)).at - playAt;
    const selectOver = lines.length;
    const fadeOver = await new Promise((resolve) => {
      const after = () => lines.slice(selectOver).find((l) => l.text === 'web: transition over');
      const t = setInterval(() => { const l = after(); if (l) { clearInterval(t); resolve(l); } }, 20);
    });
    await sleep(Math.max(0, playAt + select + 1000 - Date.now()));
    const levelAt = Date.now();
    await page.mouse.click(178, 768 - 504);
    const level = (await seen(/^scene LevelScene1$/)).at - levelAt;
    // When every file of the build is in the worker's cache.
    const files = (/const FILES = new Map\(\[(.*)\]\);/.exec(readFileSync(path.join(repo, 'build-web', 'site', 'sw.js'), 'utf8'))[1]
      .match(/\["/g) || []).length;
    let kept = 0;
    while (kept < files && Date.now() - started < 300000) {
      await sleep(250);
      kept = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('hiddenten-'));
        return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      });
    }
    const offline = Date.now() - started;
    const sent = proxy.sent.filter((e) => e.status === 200);
    const count = new Map();
    for (const e of sent) count.set(e.path, (count.get(e.path) || 0) + 1);
    return {
      menu, select, selectShown: fadeOver.at - playAt, level, offline, kept, files,
      bytes: sent.reduce((s, e) => s + e.bytes, 0),
      twice: [...count].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`),
    };
  } finally {
    await browser.close().catch(() => {});
    proxy.close();
  }
}

try {
  console.log(`first visit, ${options.browser}, one shared link of ${(options.rate / 1024).toFixed(0)} KB/s and ${options.latency} ms ` +
              '(page and service worker alike), fresh profile:');
  for (let run = 1; run <= options.runs; ++run) {
    const r = await visit();
    const ratio = (ms, goal) => `${(ms / 1000).toFixed(2)} s (goal ${goal / 1000} s, ratio ${(ms / goal).toFixed(2)})`;
    console.log(`run ${run}: first menu ${ratio(r.menu, goals.menu)}; level select ${ratio(r.select, goals.select)} after the tap ` +
                `(its fade over at ${(r.selectShown / 1000).toFixed(2)} s); level 1 ${ratio(r.level, goals.level)} after its tap; ` +
                `${(r.bytes / 1048576).toFixed(2)} MB sent, ${r.twice.length ? 'sent twice: ' + r.twice.join(', ') : 'no file sent twice'}; ` +
                `${r.kept} of ${r.files} files kept for offline play ${(r.offline / 1000).toFixed(1)} s after the start`);
  }
} finally {
  server.kill('SIGTERM');
}
