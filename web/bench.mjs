// The page's bench (scripts/web --bench): in headless Chromium held like a phone sideways (844x390
// CSS pixels, three device pixels to each), times the page's start to its main menu, then opens
// index.html?bench=1, waits while the page plays and times each level 1 to 10
// (web/page/bench.js, game/page/PageBench.cpp) and prints its name=value lines.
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
const frames = Number(option('--frames', '60'));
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
  await emulatePhone(session);
  // From the page's start (its navigation, performance.now()'s zero) to the game's first frame
  // (the splash, loading done) and to the menu scene's start (the splash holds 1 s of its own;
  // the scene's name changes as it loads, before its first frame is drawn), polled every 20 ms:
  // each figure is at most a poll late. No service worker yet, as on a first visit.
  await session.navigate(`http://localhost:${server.address().port}/`);
  let firstFrame = null;
  for (;;) {
    let seen = null;
    try {
      seen = await session.value('[window.skyguard && window.skyguard.status ? window.skyguard.status() : null, performance.now()]');
    } catch {}
    if (seen && seen[0] && seen[0].frame >= 1 && firstFrame === null) firstFrame = seen[1];
    if (seen && seen[0] && seen[0].scene === 'Main_Menu') {
      console.log(`bench_page_start_to_first_frame_ms=${firstFrame.toFixed(0)}`);
      console.log(`bench_page_start_to_menu_ms=${seen[1].toFixed(0)}`);
      break;
    }
    if (seen && seen[1] > 120000) throw new Error('the page showed no main menu within 120 s');
    await sleep(20);
  }
  // The same by the page's own clock, not a poll's luck: when the first frame of the splash and
  // of the menu had been drawn and handed to the browser, and when the browser, done with that
  // frame (on a software GPU, its drawing and its first draws' compiling), gave the page its next
  // one: the menu on the screen, as the player first sees it.
  for (;;) {
    const [shown, onScreen] = await session.value('[window.skyguard.shown, window.skyguard.onScreen]');
    if (shown && shown.Main_Menu !== undefined && onScreen && onScreen.Main_Menu !== undefined) {
      console.log(`bench_page_start_to_splash_drawn_ms=${shown.Splash.toFixed(0)}`);
      console.log(`bench_page_start_to_menu_drawn_ms=${shown.Main_Menu.toFixed(0)}`);
      console.log(`bench_page_start_to_menu_on_screen_ms=${onScreen.Main_Menu.toFixed(0)}`);
      break;
    }
    await sleep(20);
  }
  await session.navigate(`http://localhost:${server.address().port}/?bench=1&frames=${frames}`);
  // A level's frames wait for the software-drawn GPU; a level that gives no line for 10 minutes
  // is stuck, not slow.
  const started = Date.now();
  let printed = 0;
  let lastLine = Date.now();
  for (;;) {
    // While a level is timed the page does not answer; a slow machine can outlast a call.
    let bench = null;
    try {
      bench = await session.value('window.skyguard && window.skyguard.bench');
    } catch (e) {
      if (!/timeout/i.test(e.message)) throw e;
    }
    const lines = bench ? bench.lines : [];
    for (; printed < lines.length; ++printed, lastLine = Date.now()) console.log(lines[printed]);
    if (bench && bench.done) break;
    if (Date.now() - lastLine > 600000) throw new Error(`the bench gave no line for 10 minutes after ${printed} lines`);
    if (Date.now() - started > 1800000) throw new Error('the bench did not finish in 30 minutes');
    await sleep(500);
  }
  const kinds = await session.value('[navigator.userAgent, devicePixelRatio]');
  console.log(`bench_browser=${kinds[0].match(/(Headless)?Chrome\/[\d.]+/)?.[0] || kinds[0]}`);
  console.log(`bench_device_pixel_ratio=${kinds[1]}`);
  console.log(`bench_frames_per_level=${frames}`);
  console.log(`bench_levels_s=${((Date.now() - started) / 1000).toFixed(0)}`);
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
