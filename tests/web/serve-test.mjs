// web/serve.mjs: the types a browser needs for each part of the page, and no file outside the
// page's folder, however the path is spelt.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { makeServer } from '../../web/serve.mjs';

const top = fs.mkdtempSync(path.join(os.tmpdir(), 'skyguard-serve-'));
const root = path.join(top, 'page');
fs.mkdirSync(path.join(root, 'sub'), { recursive: true });
fs.writeFileSync(path.join(top, 'secret.txt'), 'outside');
fs.mkdirSync(path.join(top, 'page-other'));
fs.writeFileSync(path.join(top, 'page-other', 'x.txt'), 'a sibling whose name starts like the root');
const files = {
  'index.html': ['<!doctype html>', 'text/html; charset=utf-8'],
  'skyguard.js': ['// js', 'text/javascript; charset=utf-8'],
  'skyguard.wasm': ['\0asm', 'application/wasm'],
  'skyguard.data': ['data', 'application/octet-stream'],
  'manifest.webmanifest': ['{}', 'application/manifest+json'],
  'icon-192.png': ['png', 'image/png'],
  'sub/index.html': ['inner', 'text/html; charset=utf-8'],
};
for (const [name, [body]] of Object.entries(files)) fs.writeFileSync(path.join(root, name), body);
fs.symlinkSync(path.join(top, 'secret.txt'), path.join(root, 'link-out.txt'));

const server = makeServer(root);
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}`;

// fetch would tidy the path first; a raw request sends it exactly as written.
function get(rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(`${base}/`, { method, path: rawPath }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    });
    req.on('error', reject);
    req.end();
  });
}

try {
  for (const [name, [body, type]] of Object.entries(files)) {
    const r = await get('/' + name);
    assert.equal(r.status, 200, name);
    assert.equal(r.type, type, name);
    assert.equal(r.body, body, name);
  }
  assert.equal((await get('/')).body, '<!doctype html>', 'the folder serves its index.html');
  assert.equal((await get('/sub/')).body, 'inner');
  assert.equal((await get('/index.html?bench=1')).status, 200, 'a query is not part of the file name');
  const head = await get('/skyguard.wasm', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body, '');
  assert.equal((await get('/index.html', 'POST')).status, 405);

  // Hostile paths, each refused (404, or 400 / 431 where node's parser stops it first) and
  // answered with nothing from outside the page's folder.
  const hostile = [
    ['up one', '/../secret.txt'],
    ['up to the root', '/../../etc/passwd'],
    ['dots encoded', '/%2e%2e/secret.txt'],
    ['dots encoded in capitals', '/%2E%2E/secret.txt'],
    ['a slash encoded', '/..%2fsecret.txt'],
    ['a slash encoded in capitals', '/..%2Fsecret.txt'],
    ['encoded slashes down then up', '/sub/..%2f..%2fsecret.txt'],
    ['a backslash encoded', '/%2e%2e%5csecret.txt'],
    ['a backslash', '/..\\secret.txt'],
    ['an absolute path', '//etc/passwd'],
    ['an absolute path encoded', '/%2fetc%2fpasswd'],
    ['an absolute URL', 'http://127.0.0.1/../secret.txt'],
    ['no leading slash', 'secret.txt'],
    ['a NUL', '/%00index.html'],
    ['a NUL before the extension', '/index.html%00.txt'],
    ['a link leading out', '/link-out.txt'],
    ['a sibling named like the root', '/../page-other/x.txt'],
    ['a broken escape', '/%zz'],
    ['a very long path', '/' + 'a/'.repeat(4000) + '../'.repeat(4001) + 'secret.txt'],
    ['a very long name', '/' + 'x'.repeat(5000)],
    ['a file that is not there', '/missing.js'],
  ];
  for (const [what, p] of hostile) {
    const r = await get(p);
    assert.ok([400, 404, 431].includes(r.status), `${what} (${p.slice(0, 60)}) must be refused (got ${r.status})`);
    assert.ok(!r.body.includes('outside') && !r.body.includes('sibling'), `${what}: nothing from outside`);
  }
  console.log('serve-test: passed');
} finally {
  server.close();
  fs.rmSync(top, { recursive: true, force: true });
}
