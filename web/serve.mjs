// Serves the built site on 127.0.0.1 for trying it and for the browser tests:
//   node web/serve.mjs SITE_FOLDER [PORT]
// A port that is taken is said so, and the next free one is used. Text and
// the module are sent compressed (gzip) to browsers that take it, as a
// static host does; the tables and pictures are compressed already.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.tbl': 'application/octet-stream',
  '.json': 'application/json',
};
const kCompressed = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.json']);
const kPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const kTries = 20;

export async function serveSite(root, firstPort, log = () => {}) {
  root = path.resolve(root);
  const compressed = new Map(); // path -> gzip bytes, made once
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const url = new URL(request.url, 'http://localhost');
      let name = decodeURIComponent(url.pathname);
      if (name.endsWith('/')) name += 'index.html';
      const file = path.resolve(root, '.' + path.posix.normalize(name));
      if (file !== root && !file.startsWith(root + path.sep)) {
        response.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
        return;
      }
      const extension = path.extname(file);
      const headers = {
        'Content-Type': kTypes[extension] || 'application/octet-stream',
        'Content-Security-Policy': kPolicy,
        'X-Content-Type-Options': 'nosniff',
        'Cache-Control': 'no-cache',
      };
      let body = await readFile(file);
      if (kCompressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        const key = file + ':' + info.mtimeMs;
        if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
        body = compressed.get(key);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(500).end();
      log(`serve: ${error.message}`);
    }
  });
  for (let port = firstPort; port < firstPort + kTries; port++) {
    const error = await new Promise((resolve) => {
      server.once('error', resolve);
      server.listen(port, '127.0.0.1', () => resolve(null));
    });
    if (!error) return { server, port: server.address().port };
    if (error.code !== 'EADDRINUSE') throw error;
    log(`Port ${port} on 127.0.0.1 is taken; trying ${port + 1}.`);
  }
  throw new Error(`ports ${firstPort} to ${firstPort + kTries - 1} are all taken`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, portText] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE_FOLDER [PORT]');
    process.exit(2);
  }
  const info = await stat(path.join(root, 'index.html')).catch(() => null);
  if (!info) {
    console.error(`${root}/index.html is missing: run make web first`);
    process.exit(1);
  }
  try {
    const { port } = await serveSite(root, Number(portText || 8080), (line) => console.error(line));
    console.log(`Torvanel is served at http://127.0.0.1:${port}/ (Ctrl-C stops it)`);
  } catch (error) {
    console.error(`web-serve: ${error.message}`);
    process.exit(1);
  }
}
