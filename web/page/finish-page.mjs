// The last step of the page build: puts the install pieces beside the bundle in the page folder
// (the manifest, the icons, install.js) and writes the service worker with this build's version
// (a hash of every file it caches) and its file list.
//
//   node web/page/finish-page.mjs PAGE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { drawIcon } from './make-icon.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.argv[2];
if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`finish-page: ${pageDir || '(no folder given)'}/index.html is missing`);
  process.exit(1);
}

fs.copyFileSync(path.join(here, 'manifest.webmanifest'), path.join(pageDir, 'manifest.webmanifest'));
fs.copyFileSync(path.join(here, 'install.js'), path.join(pageDir, 'install.js'));
for (const size of [192, 512]) {
  const icon = path.join(pageDir, `icon-${size}.png`);
  if (!fs.existsSync(icon) || fs.statSync(icon).mtimeMs < fs.statSync(path.join(here, 'make-icon.mjs')).mtimeMs) {
    fs.writeFileSync(icon, drawIcon(size));
  }
}

// Every file of the page but the worker itself, in a stable order.
const files = fs.readdirSync(pageDir).filter((f) => f !== 'sw.js' && fs.statSync(path.join(pageDir, f)).isFile()).sort();
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update('\0').update(fs.readFileSync(path.join(pageDir, f)));
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('@SKY_BUNDLE_VERSION@', version)
  .replace('@SKY_BUNDLE_FILES@', JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(pageDir, 'sw.js'), worker);
console.log(`finish-page: ${pageDir}: service worker for ${files.length} files, cache skyguard-${version}`);
