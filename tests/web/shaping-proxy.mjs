// A slow phone link on localhost: an HTTP proxy that carries every connection
// of a browser over one shared link. Each request waits the link's latency
// before it goes on; the responses' bodies then share the link's bytes, handed
// out tick by tick in equal parts to every response that has bytes waiting.
// So the page and its service worker compete for one link as on a phone
// (the DevTools protocol's network emulation slows the page only).
//
// As a proxy (the browser's proxy setting) it forwards to loopback addresses
// only; asked for a plain path it forwards to its --target.
//   node tests/web/shaping-proxy.mjs [--rate BYTES_PER_S] [--latency MS] [--tick MS] [--target URL] [--port N]
// prints "proxy http://127.0.0.1:PORT/" first, then one line per response at
// its end: "sent PATH STATUS BYTES".
// As a module: startShapingProxy({ rate, latencyMs, tickMs, target }) ->
// { url, port, sent: [{ path, status, bytes }], close() }.
import http from 'node:http';
import { fileURLToPath } from 'node:url';

const loopback = new Set(['127.0.0.1', 'localhost', '[::1]']);

export function startShapingProxy({ rate = 200 * 1024, latencyMs = 150, tickMs = 20, target = null, port = 0,
                                   onSent = null } = {}) {
  const flows = new Set();  // responses with bytes waiting: { res, chunks, waiting, upstream, ended }
  const sent = [];
  const perTick = Math.max(1, Math.round((rate * tickMs) / 1000));
  const highWater = 4 * perTick + 65536;  // bytes a flow holds before its upstream pauses

  // One tick of the link: its bytes in equal shares, what a flow cannot use
  // going to the others.
  const timer = setInterval(() => {
    let budget = perTick;
    let open = [...flows].filter((f) => f.waiting > 0);
    while (budget > 0 && open.length) {
      const share = Math.max(1, Math.floor(budget / open.length));
      for (const f of open) {
        let give = Math.min(share, f.waiting, budget);
        while (give > 0) {
          const head = f.chunks[0];
          const part = head.length <= give ? f.chunks.shift() : head.subarray(0, give);
          if (part !== head) f.chunks[0] = head.subarray(give);
          f.res.write(part);
          f.waiting -= part.length;
          f.bytes += part.length;
          budget -= part.length;
          give -= part.length;
        }
        if (f.waiting < highWater) f.upstream.resume();
      }
      open = open.filter((f) => f.waiting > 0);
    }
    for (const f of flows) if (f.ended && f.waiting === 0) finish(f);
  }, tickMs);

  function finish(f, cut = false) {
    flows.delete(f);
    if (!cut) f.res.end();
    const entry = { path: f.path, status: cut ? `${f.status} cut` : f.status, bytes: f.bytes };
    sent.push(entry);
    if (onSent) onSent(entry);
  }

  const server = http.createServer((req, res) => {
    let to;
    try {
      to = /^https?:\/\//.test(req.url) ? new URL(req.url) : target ? new URL(req.url, target) : null;
    } catch {
      to = null;
    }
    if (!to || to.protocol !== 'http:' || !loopback.has(to.hostname)) {
      res.writeHead(403, { 'Content-Type': 'text/plain' });
      return res.end('this proxy forwards to loopback addresses only\n');
    }
    const headers = { ...req.headers, host: to.host };
    delete headers['proxy-connection'];
    setTimeout(() => {
      const upstream = http.request(to, { method: req.method, headers }, (up) => {
        const f = { res, chunks: [], waiting: 0, upstream: up, ended: false, bytes: 0, status: up.statusCode,
                    path: to.pathname + to.search };
        res.writeHead(up.statusCode, up.headers);
        flows.add(f);
        up.on('data', (chunk) => {
          f.chunks.push(chunk);
          f.waiting += chunk.length;
          if (f.waiting >= highWater) up.pause();
        });
        up.on('end', () => { f.ended = true; });
        up.on('error', () => { flows.delete(f); res.destroy(); });
        res.on('close', () => { if (flows.has(f)) { finish(f, true); up.destroy(); } });  // the browser gave up
      });
      upstream.on('error', () => res.destroy());
      req.pipe(upstream);
    }, latencyMs);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    resolve({
      url: `http://127.0.0.1:${port}/`,
      port,
      sent,
      close() {
        clearInterval(timer);
        server.closeAllConnections();
        server.close();
      },
    });
  }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const options = { onSent: (e) => console.log(`sent ${e.path} ${e.status} ${e.bytes}`) };
  const names = { '--rate': 'rate', '--latency': 'latencyMs', '--tick': 'tickMs', '--target': 'target', '--port': 'port' };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const name = names[args[i]];
    if (!name || i + 1 >= args.length) {
      console.error('shaping-proxy: usage: shaping-proxy.mjs [--rate BYTES_PER_S] [--latency MS] [--tick MS] [--target URL] [--port N]');
      process.exit(2);
    }
    options[name] = name === 'target' ? args[i + 1] : Number(args[i + 1]);
    if (name !== 'target' && !(options[name] >= 0)) {
      console.error(`shaping-proxy: ${args[i]} needs a number`);
      process.exit(2);
    }
  }
  const proxy = await startShapingProxy(options);
  console.log(`proxy ${proxy.url}`);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { proxy.close(); process.exit(0); });
}
