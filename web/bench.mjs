// The page's bench (scripts/web --bench): opens index.html?bench=1 in headless Chromium held like
// a phone upright (390x844 CSS pixels, three device pixels to each), waits while the page plays
// and times each level 1 to 10 (web/page/bench.js, game/page/PageBench.cpp) and prints its
// name=value lines.
//
//   node web/bench.mjs [--page DIR] [--frames N]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeServer } from './serve.mjs';
import { Chromium, attach, emulatePhone, findChromedriver, findChromium, sleep } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const pageDir = path.resolve(option('--page', path.join(here, '..', 'build', 'web', 'page')));
const frames = Number(option('--frames', '300'));
if (!Number.isInteger(frames) || frames < 1) {
  console.error(`bench: --frames takes a whole number above 0, not "${option('--frames')}"`);
  process.exit(2);
}
for (const [what, found] of [['chromium', findChromium()], ['chromedriver', findChromedriver()]]) {
  if (!found) {
    console.error(`bench: ${what} is not on PATH (scripts/setup web installs it)`);
    process.exit(1);
  }
}
if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`bench: ${pageDir}/index.html is missing (scripts/web builds the page)`);
  process.exit(1);
}

const server = makeServer(pageDir);
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyguard-bench-'));
const browser = new Chromium(findChromium(), profile);
let session = null;
let failed = false;
try {
  session = await attach(findChromedriver(), await browser.start());
  await session.setTimeouts({ script: 600000, pageLoad: 120000 });
  await emulatePhone(session, { width: 390, height: 844, scale: 3 });
  await session.navigate(`http://localhost:${server.address().port}/?bench=1&frames=${frames}`);
  const started = Date.now();
  let printed = 0;
  for (;;) {
    // While a level is timed the page does not answer; a slow machine can outlast a call.
    let bench = null;
    try {
      bench = await session.value('window.skyguard && window.skyguard.bench');
    } catch (e) {
      if (!/timeout/i.test(e.message)) throw e;
    }
    const lines = bench ? bench.lines : [];
    for (; printed < lines.length; ++printed) console.log(lines[printed]);
    if (bench && bench.done) break;
    if (Date.now() - started > 1800000) throw new Error('the bench did not finish in 30 minutes');
    await sleep(500);
  }
  const kinds = await session.value('[navigator.userAgent, devicePixelRatio]');
  console.log(`bench_browser=${kinds[0].match(/(Headless)?Chrome\/[\d.]+/)?.[0] || kinds[0]}`);
  console.log(`bench_device_pixel_ratio=${kinds[1]}`);
  console.log(`bench_frames_per_level=${frames}`);
} catch (e) {
  failed = true;
  console.error(`bench: ${e.message}`);
} finally {
  await session?.close();
  await browser.kill();
  server.closeAllConnections();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
