// What the browser tests (browser-tests.mjs) and the network tests
// (network-tests.mjs) share: the command line, the site's server, the two
// engines' launchers, a page's console lines, and the bounds on waiting.
import { spawn } from 'node:child_process';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.join(here, '..', '..');
// tests/web/run.sh installs puppeteer-core there (the version pinned in package-lock.json).
const require = createRequire(path.join(repo, 'build-web', 'node', 'package.json'));
export const puppeteer = require('puppeteer-core');

export const viewport = { width: 1024, height: 768, deviceScaleFactor: 1 };
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
export const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';

// --out DIR, --browser chromium|firefox and a FILTER; an unknown option ends the process with its usage.
export function parseArgs(argv, { suite, file, outDir }) {
  const parsed = { outDir, filter: '', only: '' };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--out' && i + 1 < argv.length) parsed.outDir = argv[++i];
    else if (argv[i] === '--browser' && i + 1 < argv.length) parsed.only = argv[++i];
    else if (argv[i].startsWith('-')) {
      console.error(`${suite}: unknown option ${argv[i]} (usage: ${file} [--out DIR] [--browser chromium|firefox] [FILTER])`);
      process.exit(2);
    } else parsed.filter = argv[i];
  }
  return parsed;
}

export function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: timed out after ${ms} ms`)), ms); }),
  ]).finally(() => clearTimeout(timer));
}

// serve.mjs on a folder, in a process of its own; stop() ends it by its pid
// and resolves once it has gone.
export function startServer(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(here, 'serve.mjs'), dir], { stdio: ['ignore', 'pipe', 'inherit'] });
    const timer = setTimeout(() => reject(new Error('the server did not start in 5 s')), 5000);
    child.once('exit', (code) => reject(new Error(`the server stopped (exit ${code})`)));
    child.stdout.setEncoding('utf8');
    child.stdout.once('data', (text) => {
      clearTimeout(timer);
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (!m) return reject(new Error(`the server said: ${text.trim()}`));
      const stop = () => {
        child.removeAllListeners('exit');
        if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
        const gone = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        return gone;
      };
      resolve({ child, url: m[1], stop });
    });
  });
}

// Passes a request on to the site at `target` and its reply back to `res`: as
// it is, or, with `whole`, the reply's whole body in the file's own bytes (no
// compression asked) handed to whole(body, reply) to answer with. The reply
// loses the headers named in `dropped` (lower-case names).
export function forward(target, req, res, { whole = null, dropped = [] } = {}) {
  const headers = { ...req.headers };
  delete headers.host;
  if (whole) delete headers['accept-encoding'];
  const upstream = http.request(new URL(req.url, target), { method: req.method, headers }, (up) => {
    for (const name of dropped) delete up.headers[name];
    if (!whole) {
      res.writeHead(up.statusCode, up.headers);
      up.pipe(res);
      return;
    }
    const chunks = [];
    up.on('data', (c) => chunks.push(c));
    up.on('end', () => whole(Buffer.concat(chunks), up));
  });
  upstream.on('error', () => res.destroy());
  upstream.end();
}

// --- the two engines ------------------------------------------------------------
// The sound device tests/web/run.sh starts for the run (a PulseAudio null sink), when there is one.
export const audioDevice = process.env.PULSE_SERVER || '';
// Chromium keeps its headless fake audio device: the run's sound device is Firefox's alone.
function chromiumEnv() {
  const env = { ...process.env };
  for (const name of ['PULSE_SERVER', 'PULSE_CLIENTCONFIG']) delete env[name];
  return env;
}

// Headless Chromium with these flags besides the ones every test needs.
export function launchChromium(flags = []) {
  const args = [
    '--headless=new',
    // No GPU here: WebGL runs on SwiftShader, which Chromium no longer falls back to unasked.
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-extensions',
    `--window-size=${viewport.width},${viewport.height}`,
    ...flags,
  ];
  // Chromium's sandbox cannot start as root (CI runs as root); elsewhere keep it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath, headless: true, protocolTimeout: 30000, args, env: chromiumEnv() });
}

// Firefox ESR in a window (headless Firefox gets no WebGL here) with these preferences.
export function launchFirefox(prefs = {}) {
  return puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath, headless: false, protocolTimeout: 30000,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    extraPrefsFirefox: prefs,
  });
}

// Closes a browser, bounded: one that does not close in 10 s is killed by its pid.
export async function closeBrowser(browser, name = 'the browser') {
  const pid = browser.process() && browser.process().pid;
  await withTimeout(browser.close(), 10000, `closing ${name}`).catch(() => {
    if (pid) try { process.kill(pid, 'SIGKILL'); } catch {}
  });
}

// --- console lines ------------------------------------------------------------------
// Every console line of a page, and waiters for a line that matches.
export class Console {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (msg) => this.add(msg.type(), msg.text()));
    page.on('pageerror', (e) => this.add('pageerror', String(e && e.message)));
  }
  add(type, text) {
    for (const line of text.split('\n')) {
      const entry = { type, line };
      this.lines.push(entry);
      this.waiters = this.waiters.filter((w) => !(w.match(entry) && (w.resolve(entry), true)));
    }
  }
  // The first line from index `from` on (already seen or to come) for which match(entry) holds.
  waitFor(match, ms, what, from = 0) {
    const seen = this.lines.find((e, i) => i >= from && match(e));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { match, resolve: (entry) => { clearTimeout(timer); resolve(entry); } };
      this.waiters.push(waiter);
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no console line ${what} within ${ms} ms; the last lines:\n  ` +
                         this.lines.slice(-12).map((e) => `[${e.type}] ${e.line}`).join('\n  ')));
      }, ms);
    });
  }
}

// Waits until the page has shown `count` more animation frames: a state of the
// page rather than a span of time (a slow machine takes longer, nothing else).
export function frames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}
