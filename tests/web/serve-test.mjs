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

  const outside = ['/../secret.txt', '/../../etc/passwd', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/sub/..%2f..%2fsecret.txt',
                   '/%2e%2e%5csecret.txt', '/..\\secret.txt', '/link-out.txt', '/../page-other/x.txt', '/%00index.html',
                   '/%zz', 'secret.txt', '/missing.js'];
  for (const p of outside) {
    const r = await get(p);
    assert.ok(r.status === 404 || r.status === 400, `${p} must not be served (got ${r.status})`);
    assert.ok(!r.body.includes('outside') && !r.body.includes('sibling'), p);
  }
  console.log('serve-test: passed');
} finally {
  server.close();
  fs.rmSync(top, { recursive: true, force: true });
}
