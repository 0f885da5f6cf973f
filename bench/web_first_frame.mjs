// The browser build's first menu frame on slow networks: the shipped site
// (build-web/site) in headless Chromium with the DevTools protocol's network
// emulation, each run in a fresh browser context (no HTTP cache, no service
// worker). Prints, per network, the navigation-to-first-frame times, the
// bytes fetched before that frame, and the ratio to the goal (below 1 meets it).
//   node bench/web_first_frame.mjs [RUNS]      (default 3; needs scripts/build-web.sh
//                                              and tests/web/run.sh's puppeteer-core once)
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(repo, 'build-web', 'node', 'package.json'));
const puppeteer = require('puppeteer-core');
const runs = Number(process.argv[2] || 3);
const networks = [
  { name: '10 Mbit/s, 40 ms', bitsPerSecond: 10e6, latencyMs: 40, goalMs: 1000 },
  { name: '1.6 Mbit/s, 150 ms', bitsPerSecond: 1.6e6, latencyMs: 150, goalMs: 4000 },
];

const server = spawn(process.execPath, [path.join(repo, 'tests', 'web', 'serve.mjs'), path.join(repo, 'build-web', 'site')],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  server.stdout.once('data', (t) => resolve(/(http:\S+)/.exec(String(t))[1]));
  server.once('exit', () => reject(new Error('the server did not start')));
});
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, protocolTimeout: 120000,
  args: ['--headless=new', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
         '--window-size=1024,768', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});

// One visit: milliseconds from navigation to the first drawn menu frame, and the bytes before it.
async function visit(network) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: network.latencyMs,
      downloadThroughput: network.bitsPerSecond / 8, uploadThroughput: network.bitsPerSecond / 8,
    });
    const drawn = new Promise((resolve) => page.on('console', (m) => {
      const match = /^web: first frame drawn (\d+) ms after navigation/.exec(m.text());
      if (match) resolve(Number(match[1]));
    }));
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    const ms = await Promise.race([drawn, new Promise((_, no) => setTimeout(() => no(new Error('no first frame in 90 s')), 90000))]);
    const bytes = await page.evaluate((until) => [...performance.getEntriesByType('navigation'),
                                                  ...performance.getEntriesByType('resource')]
      .filter((e) => e.startTime <= until).reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize), 0), ms);
    return { ms, bytes };
  } finally {
    await context.close();
  }
}

try {
  for (const network of networks) {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await visit(network));
    const times = results.map((r) => r.ms).sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`${network.name}: first menu frame ${times.map((t) => (t / 1000).toFixed(2)).join(', ')} s ` +
                `(median ${(median / 1000).toFixed(2)} s; goal ${network.goalMs / 1000} s, ratio ${(median / network.goalMs).toFixed(2)}), ` +
                `${(results[0].bytes / 1024).toFixed(0)} KB before it`);
  }
} finally {
  await browser.close();
  server.kill('SIGTERM');
}
