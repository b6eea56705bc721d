// A small static server for the page build, on node's standard library alone.
//
//   node web/serve.mjs [--root DIR] [--port N] [--lan]
//
// Serves DIR (build/web/page by default) on http://localhost:N (8080 by default; 0 takes a free
// port) and prints the address as its first line: "serving DIR at http://localhost:N/".
// --lan listens on every interface, so a phone in the same network can open the page, and
// prints those addresses too. Only files inside DIR are served: a path that leads outside it
// (.., an encoded slash, a link pointing out) is refused.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

export function contentType(file) {
  return types[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The file under root that a request's path names, or null when it names nothing inside root.
// root must be a real path (no links).
export function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;  // a broken %-escape
  }
  if (decoded.includes('\0') || decoded.includes('\\') || !decoded.startsWith('/')) return null;
  const wanted = path.resolve(root, '.' + path.posix.normalize(decoded));
  if (wanted !== root && !wanted.startsWith(root + path.sep)) return null;
  let real;
  try {
    real = fs.realpathSync(wanted);
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;  // a link that leads out
  let stat = fs.statSync(real);
  if (stat.isDirectory()) {
    real = path.join(real, 'index.html');
    if (!fs.existsSync(real)) return null;
    stat = fs.statSync(real);
  }
  return stat.isFile() ? real : null;
}

function reply(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

export function makeServer(rootDir) {
  const root = fs.realpathSync(rootDir);
  return http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return reply(res, 405, 'only GET and HEAD');
    const file = fileFor(root, req.url || '/');
    if (!file) return reply(res, 404, 'not found: ' + (req.url || '/'));
    const stat = fs.statSync(file);
    res.writeHead(200, {
      'Content-Type': contentType(file),
      'Content-Length': stat.size,
      // Each load asks again, so a new build (and its service worker) is seen at once.
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
  });
}

function lanAddresses(port) {
  const found = [];
  for (const list of Object.values(os.networkInterfaces())) {
    for (const a of list || []) {
      if (a.family === 'IPv4' && !a.internal) found.push(`http://${a.address}:${port}/`);
    }
  }
  return found;
}

function main(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  let root = path.resolve(here, '..', 'build', 'web', 'page');
  let port = 8080;
  let lan = false;
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--root' && i + 1 < argv.length) root = path.resolve(argv[++i]);
    else if (arg === '--port' && i + 1 < argv.length) {
      port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: --port takes a number from 0 to 65535, not "${argv[i]}"`);
        process.exit(2);
      }
    } else if (arg === '--lan') lan = true;
    else {
      console.error(`serve: unknown option "${arg}" (options: --root DIR, --port N, --lan)`);
      process.exit(2);
    }
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root}/index.html is missing (scripts/web builds the page)`);
    process.exit(1);
  }
  const server = makeServer(root);
  server.on('error', (e) => {
    console.error(`serve: cannot listen on port ${port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(port, lan ? '0.0.0.0' : '127.0.0.1', () => {
    const bound = server.address().port;
    console.log(`serving ${root} at http://localhost:${bound}/`);
    if (lan) for (const a of lanAddresses(bound)) console.log(`  in the same network: ${a}`);
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) main(process.argv.slice(2));
