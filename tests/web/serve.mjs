// Serves a folder (default build-web/site) over HTTP on 127.0.0.1 only, and
// prints the address as its first line: "serving http://127.0.0.1:PORT/".
//   node tests/web/serve.mjs [--port N] [DIR]
// GET and HEAD of regular files inside the folder only; anything else is 404/405.
// What a static host of the game needs, all here: the types below (application/wasm
// above all), the precompressed copies beside a file (FILE.br, FILE.gz) sent as
// they are with Content-Encoding when the browser takes that encoding, and the
// page's Content-Security-Policy.
import { createReadStream, promises as fs } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let port = 0;
let dir = path.join(here, '..', '..', 'build-web', 'site');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--port') {
    port = Number(args[++i]);
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
      console.error('serve: --port needs a number from 0 to 65535');
      process.exit(2);
    }
  } else if (args[i].startsWith('-')) {
    console.error(`serve: unknown option ${args[i]} (usage: serve.mjs [--port N] [DIR])`);
    process.exit(2);
  } else {
    dir = args[i];
  }
}
const root = await fs.realpath(dir).catch(() => null);
if (!root || !(await fs.stat(root)).isDirectory()) {
  console.error(`serve: no folder ${dir} (build it with scripts/build-web.sh)`);
  process.exit(1);
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
  '.ttf': 'font/ttf',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.bin': 'application/octet-stream',
};
// The page loads only its own files, runs no inline script and compiles only its own wasm.
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
// Content-Encoding name -> the suffix of its precompressed copies, in the order preferred.
const encodings = [['br', '.br'], ['gzip', '.gz']];

function refuse(res, code, text) {
  res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

// The real path of a request, or null when it is outside the folder or no regular file.
async function fileFor(urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (name.includes('\0')) return null;
  if (name.endsWith('/')) name += 'index.html';
  const real = await fs.realpath(path.join(root, path.normalize(name))).catch(() => null);
  if (!real || (real !== root && !real.startsWith(root + path.sep))) return null;
  const stat = await fs.stat(real).catch(() => null);
  return stat && stat.isFile() ? { real, size: stat.size } : null;
}

// The precompressed copy of a file the browser accepts, if the folder has one.
async function encodedCopy(file, acceptEncoding) {
  const accepted = String(acceptEncoding || '').split(',').map((e) => e.trim().split(';')[0]);
  for (const [name, suffix] of encodings) {
    if (!accepted.includes(name)) continue;
    // The copy is held to the folder as the file is (no link out of it).
    const real = await fs.realpath(file.real + suffix).catch(() => null);
    if (!real || !real.startsWith(root + path.sep)) continue;
    const stat = await fs.stat(real).catch(() => null);
    if (stat && stat.isFile()) return { name, real, size: stat.size };
  }
  return null;
}

const server = http.createServer(async (req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(res, 405, 'method not allowed');
  const file = await fileFor(req.url || '/');
  if (!file) return refuse(res, 404, 'not found');
  const encoded = await encodedCopy(file, req.headers['accept-encoding']);
  const headers = {
    'Content-Type': types[path.extname(file.real)] || 'application/octet-stream',
    'Content-Length': encoded ? encoded.size : file.size,
    'Cache-Control': 'no-cache',
    'Content-Security-Policy': policy,
    'X-Content-Type-Options': 'nosniff',
    Vary: 'Accept-Encoding',
  };
  if (encoded) headers['Content-Encoding'] = encoded.name;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') return res.end();
  createReadStream(encoded ? encoded.real : file.real).on('error', () => res.destroy()).pipe(res);
});
server.on('error', (e) => {
  console.error(`serve: ${e.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();  // a browser's keep-alive sockets would hold the close
  });
}
