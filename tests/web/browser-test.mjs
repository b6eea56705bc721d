// The page played in a real headless Chromium held like a phone sideways (844x390 CSS pixels,
// three device pixels to each, touch), as a player would play it:
//  1. open the page (served by web/serve.mjs), wait for the loading to finish;
//  2. tap through the splash, the menu, the level selection and the hero selection into
//     "Gameplay"; skip the cut-scene, close the briefing;
//  3. play level 1 by touch: the ground joystick walks the hero to the injured girl and carries
//     her to the hospital's door, until the completion panel shows (the level's completion and
//     its score are stored); the page shows the game (a screenshot with many colours) and the
//     HUD's text;
//  4. reload the page: the hero selection shows the score the level paid; the service worker
//     serves the page, whose manifest makes it installable (name, full screen, landscape, icon);
//  5. win a suit by browsing (a write), wait until the saves are synced, kill the browser hard
//     (SIGKILL), start it again on the same profile: the suit is still chosen;
//  6. stop the server and reload: the service worker serves the game offline.
//
//   node tests/web/browser-test.mjs [--page DIR] [--screenshot FILE]
//
// DIR is build/web/page by default; FILE keeps a screenshot taken while the hero runs (the
// README's picture). Chromium comes from PATH or SKY_CHROMIUM, chromedriver from PATH or
// SKY_CHROMEDRIVER. Each step says what it waits for, and a failure says what the page showed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeServer } from '../../web/serve.mjs';
import { decodePng, distinctColours } from '../../web/png.mjs';
import { Chromium, attach, emulatePhone, findChromedriver, findChromium, sleep } from '../../web/browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const pageDir = path.resolve(option('--page', path.join(here, '..', '..', 'build', 'web', 'page')));
const screenshotFile = option('--screenshot', null);

const say = (line) => console.log(`browser-test: ${line}`);
const started = Date.now();
const seconds = () => ((Date.now() - started) / 1000).toFixed(1);

// --- the page, as the test sees it -----------------------------------------------------------

class Page {
  constructor(session) {
    this.s = session;
  }

  status() {
    return this.s.value('window.skyguard.status()');
  }

  // From now on (until the page is left) the page notes the game time of each touch event on the
  // canvas: the game takes an event in the frame after it, so two notes tell how long a finger
  // was held in game time, to a frame.
  noteTouches() {
    return this.s.value(`(() => {
      window.skyguardTouchNotes = [];
      const canvas = document.getElementById('canvas');
      for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
        canvas.addEventListener(type, () => window.skyguardTouchNotes.push({ type, time: window.skyguard.status().time }),
                                { capture: true, passive: true });
      }
      return true;
    })()`);
  }

  async touchNote(type, after) {
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      const notes = await this.s.value('window.skyguardTouchNotes');
      const found = notes.slice(after).find((n) => n.type === type);
      if (found) return { ...found, count: notes.length };
      await sleep(20);
    }
    throw new Error(`the page saw no ${type} on the canvas (it saw ${JSON.stringify(await this.s.value('window.skyguardTouchNotes'))} from note ${after})`);
  }

  // Polls the status until check(status) holds; fails with the last status seen.
  async until(what, check, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
      last = await this.status();
      if (check(last)) return last;
      await sleep(150);
    }
    throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}; the page showed ` +
                    `scene "${last?.scene}", frame ${last?.frame}, texts ${JSON.stringify(last?.texts)}, ` +
                    `buttons ${JSON.stringify((last?.buttons || []).map((b) => b.name))}`);
  }

  async open(url) {
    await this.s.navigate(url);
    await this.waitReady();
  }

  async waitReady() {
    const failure = await this.s.run(`
      const failed = () => document.getElementById('loading')?.classList.contains('failed') &&
                           document.getElementById('status').textContent;
      return Promise.race([window.skyguard.ready.then(() => null),
                           new Promise((r) => { const t = setInterval(() => { const f = failed(); if (f) { clearInterval(t); r(f); } }, 200); })]);`);
    if (failure) throw new Error(`the page failed to load: ${failure}`);
  }

  async canvasOrigin() {
    return this.s.run('const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height];');
  }

  // Taps the on-screen button of that name at its centre, where a player would.
  async tap(name) {
    const status = await this.until(`a button "${name}" to press`, (s) => s.buttons.some((b) => b.name === name));
    const b = status.buttons.find((x) => x.name === name);
    const [left, top] = await this.canvasOrigin();
    await this.s.tap(left + b.x + b.w / 2, top + b.y + b.h / 2);
    return status;
  }

  savesSynced() {
    return this.s.run('return window.skyguard.savesSynced()');
  }

  async untilSavesSynced(timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    while (Date.now() < end) {
      if (await this.savesSynced()) return;
      await sleep(50);
    }
    const why = await this.s.run('return window.skyguard.savesFailure && window.skyguard.savesFailure()');
    throw new Error(`the saves were not synced to IndexedDB within ${timeoutMs / 1000} s${why ? ': ' + why : ''}`);
  }
}

const hasButton = (name) => (s) => s.buttons.some((b) => b.name === name);

// From the splash to the hero selection with level 1 chosen; the hero selection's texts.
async function toHeroSelection(page) {
  const first = await page.status();
  assert.ok(first.scene === 'Splash' || first.scene === 'Main_Menu', `the game starts on the splash, not "${first.scene}"`);
  await page.until('the menu after the splash', (s) => s.scene === 'Main_Menu' && s.buttons.some((b) => b.name === 'Play'), 20000);
  await page.tap('Play');
  await page.until('the level selection', hasButton('Level1'));
  await page.tap('Level1');
  await page.tap('SelctButton');
  await page.until('the hero selection', (s) => !s.buttons.some((b) => b.name === 'Level1') && s.buttons.some((b) => b.name === 'Next'));
  await sleep(300);  // its texts are set in its first frames
  return page.status();
}

// The ground joystick's centre and radius in the page's CSS pixels, from the HUD's layout
// (content/scenes/Gameplay/HUD.json: anchored at 12 % across, 20 % up, 320 units square on a
// 1920x1080 canvas that matches width and height half and half).
async function joystick(page) {
  const [left, top, width, height] = await page.canvasOrigin();
  const scale = Math.sqrt((width / 1920) * (height / 1080));
  return { x: left + 0.12 * width, y: top + height * (1 - 0.2), radius: 160 * scale };
}

// The hero on the ground, moved by the joystick as a thumb would: where he is, tracked from how
// long the joystick was held (game time, as the page saw the touches; a slow frame counts at
// most 0.1 s of it, so on a slow machine game time runs behind the clock).
class Walker {
  constructor(page, stick, x, z) {
    Object.assign(this, { page, stick, x, z });
    this.lag = 0.2;  // game time from sending the lift to the game taking it, learnt as it goes
    this.notes = 0;
  }

  // Holds the joystick towards (east, north) for that many units: running (the knob at the
  // rim, 8 units a second) or walking (half way out, 3 a second), and lifts the finger when the
  // distance is reached, less the lift's lag. Returns the distance it went.
  async go(east, north, distance, { walk = false, onTheWay = null } = {}) {
    const { page, stick } = this;
    const length = Math.hypot(east, north);
    const speed = walk ? 3 : 8;
    const reach = stick.radius * (walk ? 0.45 : 1.2);
    const [, , width, height] = await page.canvasOrigin();
    const to = (v, most) => Math.round(Math.min(most - 2, Math.max(1, v)));
    await page.s.touch([
      { type: 'pointerMove', duration: 0, x: Math.round(stick.x), y: Math.round(stick.y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', duration: 0, x: to(stick.x + (east / length) * reach, width),
        y: to(stick.y - (north / length) * reach, height), origin: 'viewport' },
    ]);
    const pushed = await page.touchNote('touchmove', this.notes);
    const seconds = distance / speed;
    let now = await page.status();
    while (now.time - pushed.time + this.lag < seconds) {
      if (onTheWay) await onTheWay(now.time - pushed.time);
      await sleep(10);
      now = await page.status();
    }
    const sent = (await page.status()).time;
    await page.s.release();
    const lifted = await page.touchNote('touchend', pushed.count);
    this.notes = lifted.count;
    this.lag = Math.max(0, lifted.time - sent);
    const went = speed * (lifted.time - pushed.time);
    this.x += (east / length) * went;
    this.z += (north / length) * went;
    say(`  ${walk ? 'walked' : 'ran'} ${went.toFixed(1)} of ${distance.toFixed(1)} units towards (${east}, ${north}) ` +
        `in ${(lifted.time - pushed.time).toFixed(2)} s of game time: at (${this.x.toFixed(1)}, ${this.z.toFixed(1)})`);
    return went;
  }

  // Straight along x, then along z, to within 2 units of (x, z): running, then walking to mend
  // what the lift's lag made of the run. The shortest walk the lag allows is about 4 units, so
  // 2 units is as close as it gets without going to and fro.
  async goTo(x, z, options = {}) {
    for (const axis of ['x', 'z']) {
      const target = axis === 'x' ? x : z;
      for (let tries = 0; tries < 4 && Math.abs(target - this[axis]) > 2; ++tries) {
        const gap = target - this[axis];
        const walk = Math.abs(gap) < 15;
        await this.go(axis === 'x' ? Math.sign(gap) : 0, axis === 'z' ? Math.sign(gap) : 0, Math.abs(gap),
                      { walk, onTheWay: options.onTheWay });
      }
    }
  }
}

// --- the test --------------------------------------------------------------------------------

async function main() {
  const chromiumBinary = findChromium();
  const driverBinary = findChromedriver();
  assert.ok(chromiumBinary, 'chromium is not on PATH (scripts/setup web installs Debian\'s; SKY_CHROMIUM names another)');
  assert.ok(driverBinary, 'chromedriver is not on PATH (scripts/setup web installs Debian\'s chromium-driver)');
  assert.ok(fs.existsSync(path.join(pageDir, 'index.html')), `${pageDir}/index.html is missing: build the web preset first`);

  const server = makeServer(pageDir);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  // localhost, not 127.0.0.1: a secure context, where service workers run.
  const url = `http://localhost:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyguard-browser-'));
  let browser = null;
  let session = null;

  async function launch() {
    browser = new Chromium(chromiumBinary, profile);
    const address = await browser.start();
    session = await attach(driverBinary, address);
    await session.setTimeouts({ script: 120000, pageLoad: 120000 });
    await emulatePhone(session);
    return new Page(session);
  }

  try {
    let page = await launch();

    // 1-2. Loading, then the menus into the mission.
    await page.open(url);
    const screen = await session.run('return [innerWidth, innerHeight, devicePixelRatio, navigator.maxTouchPoints]');
    assert.deepEqual(screen.slice(0, 3), [844, 390, 3], 'a phone held sideways');
    say(`${seconds()} s: loaded at ${url} (${screen[0]}x${screen[1]} CSS pixels at ${screen[2]}x, touch points ${screen[3]})`);
    const firstVisit = await toHeroSelection(page);
    say(`${seconds()} s: hero selection, texts ${JSON.stringify(firstVisit.texts)}`);
    assert.ok(!firstVisit.texts.includes('300'), 'a fresh profile has no score yet');
    await page.tap('Play');
    await page.until('"Gameplay" after the loading panel', (s) => s.scene === 'Gameplay', 30000);
    await page.tap('Skip');
    await page.tap('OK');
    const hud = await page.until('the HUD', hasButton('Pause'));
    say(`${seconds()} s: playing level 1, HUD texts ${JSON.stringify(hud.texts)}, buttons ${hud.buttons.map((b) => b.name).join(' ')}`);

    // 3. Level 1 by touch (the hero starts at (150, -20) facing north, the camera behind him;
    //    running is 8 units a second): north past the girl at (150, -5) (her pick-up box is 3
    //    units deep, so past it to z = 0), west to x = -40, then south through the hospital's
    //    door at (-40, -40) (a box 4 units wide: only x must be near).
    const stick = await joystick(page);
    await page.noteTouches();
    let picture = null;
    const hero = new Walker(page, stick, 150, -20);
    await hero.goTo(150, 0);
    await hero.goTo(-40, hero.z, { onTheWay: async (t) => { if (!picture && t > 8) picture = await session.screenshot(); } });
    say(`${seconds()} s: carried the girl to (${hero.x.toFixed(1)}, ${hero.z.toFixed(1)}), the lift's lag ${hero.lag.toFixed(2)} s`);
    await hero.go(0, -1, hero.z + 45);
    say(`${seconds()} s: went south to (${hero.x.toFixed(1)}, ${hero.z.toFixed(1)})`);
    // 3 s of game time after the drop: on a slow machine, 30 frames or more.
    const done = await page.until('the completion panel (level 1 complete, its score paid)', hasButton('Next'), 90000);
    say(`${seconds()} s: level complete, texts ${JSON.stringify(done.texts)}`);

    // What the page shows: the game drawn (many colours, not a blank or one-colour canvas) and
    // the HUD's texts (the countdown, the completion panel's title).
    const shot = decodePng(picture || await session.screenshot());
    const colours = distinctColours(shot);
    say(`screenshot while running: ${shot.width}x${shot.height}, ${colours} colours`);
    assert.equal(shot.width, 844 * 3, 'the screenshot is of the whole screen in device pixels');
    assert.ok(colours > 200, `the page shows the game (${colours} colours in the screenshot)`);
    if (screenshotFile && picture) fs.writeFileSync(screenshotFile, picture);
    assert.ok(hud.texts.some((t) => /^\d+$/.test(t)), `the HUD shows the countdown: ${JSON.stringify(hud.texts)}`);
    assert.ok(done.texts.includes('Mission complete'), `the completion panel's title: ${JSON.stringify(done.texts)}`);
    await page.untilSavesSynced();

    // 4. Reloaded, the hero selection shows the score level 1 paid.
    await session.refresh();
    await page.waitReady();
    const afterReload = await toHeroSelection(page);
    say(`${seconds()} s: reloaded; hero selection texts ${JSON.stringify(afterReload.texts)}`);
    assert.ok(afterReload.texts.includes('300'), 'the score level 1 paid (300) is still there after a reload');
    assert.ok(await session.run('return !!navigator.serviceWorker.controller'), 'the service worker serves the page');
    // Installable: the page's manifest as the browser reads it, and its icon.
    const manifest = await session.run(`
      const link = document.querySelector('link[rel=manifest]');
      return fetch(link.href).then((r) => r.json()).then((m) =>
        fetch(new URL(m.icons[m.icons.length - 1].src, link.href)).then((icon) =>
          ({ name: m.name, display: m.display, orientation: m.orientation, icon: icon.ok && icon.headers.get('Content-Type') })));`);
    assert.deepEqual(manifest, { name: 'Skyguard', display: 'fullscreen', orientation: 'landscape', icon: 'image/png' });

    // 5. Browsing forward twice and back once wins suit 1 (its price, 300, is the score): it
    //    is owned and chosen, two writes. Then the browser is killed once they are synced.
    await page.tap('Next');
    await page.until('suit 1', (s) => !hasButton('Play')(s));
    await page.tap('Next');
    await sleep(300);
    await page.tap('Previous');
    const won = await page.until('suit 1 won (Play offered)', hasButton('Play'));
    say(`${seconds()} s: suit 1 won, texts ${JSON.stringify(won.texts)}`);
    await page.untilSavesSynced();
    await browser.kill();
    await session.close();
    say(`${seconds()} s: chromium killed (SIGKILL) after the write was synced`);

    page = await launch();
    await page.open(url);
    const afterKill = await toHeroSelection(page);
    say(`${seconds()} s: relaunched on the same profile; hero selection texts ${JSON.stringify(afterKill.texts)}`);
    assert.deepEqual(afterKill.texts, won.texts, 'the hero selection opens on the suit won before the kill');
    assert.notDeepEqual(afterKill.texts, afterReload.texts);
    assert.ok(hasButton('Play')(afterKill), 'the suit is still owned');

    // 6. Offline: the server is gone, the service worker still starts the game.
    const closed = new Promise((done) => server.close(done));
    server.closeAllConnections();
    await closed;
    await session.refresh();
    await page.waitReady();
    const offline = await page.until('the game started offline', (s) => s.scene === 'Splash' || s.scene === 'Main_Menu');
    say(`${seconds()} s: offline reload plays "${offline.scene}"`);
    say(`passed in ${seconds()} s`);
  } finally {
    await session?.close();
    await browser?.kill();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`browser-test: FAILED at ${seconds()} s: ${e.message}`);
  process.exit(1);
});
