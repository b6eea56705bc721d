// Headless Chromium driven through selenium-webdriver (web/package.json, installed by
// `scripts/setup web` with npm ci) over Debian's chromedriver.
//
// Chromium is started here, with its DevTools port, and chromedriver attaches to it
// (goog:chromeOptions.debuggerAddress), so a test can kill the browser hard and start it again
// on the same profile.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

let chrome, input;
try {
  chrome = await import('selenium-webdriver/chrome.js');
  input = await import('selenium-webdriver/lib/input.js');
} catch (e) {
  throw new Error(`selenium-webdriver is not installed in web/node_modules (scripts/setup web runs npm ci): ${e.message}`);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A program on PATH, or null.
function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const file = path.join(dir, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {}
  }
  return null;
}

// Chromium: SKY_CHROMIUM, else chromium (Debian's) or chromium-browser on PATH.
export function findChromium() {
  if (process.env.SKY_CHROMIUM) return process.env.SKY_CHROMIUM;
  return onPath('chromium') || onPath('chromium-browser');
}

// chromedriver: SKY_CHROMEDRIVER, else on PATH, else Debian's place.
export function findChromedriver() {
  if (process.env.SKY_CHROMEDRIVER) return process.env.SKY_CHROMEDRIVER;
  return onPath('chromedriver') || (fs.existsSync('/usr/bin/chromedriver') ? '/usr/bin/chromedriver' : null);
}

async function waitFor(what, timeoutMs, probe) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    await sleep(100);
  }
  throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${last ? ` (last error: ${last.message})` : ''}`);
}

// A running chromium, headless, on its own profile folder. kill() ends it at once (SIGKILL to
// its process group: the browser and its helpers), as a crash or a closed phone app would.
export class Chromium {
  constructor(binary, profileDir, extraArgs = []) {
    this.binary = binary;
    this.profileDir = profileDir;
    this.extraArgs = extraArgs;
    this.process = null;
    this.log = [];
  }

  async start() {
    const portFile = path.join(this.profileDir, 'DevToolsActivePort');
    fs.rmSync(portFile, { force: true });
    const args = [
      '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--no-default-browser-check', '--disable-quic',
      // WebGL2 in headless, drawn in software.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--user-data-dir=${this.profileDir}`, '--remote-debugging-port=0', ...this.extraArgs,
    ];
    // The sandbox needs a user of its own; as root chromium refuses to start with it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    this.process = spawn(this.binary, args, { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
    this.process.stderr.on('data', (d) => {
      this.log.push(String(d));
      if (this.log.length > 200) this.log.shift();
    });
    const exited = new Promise((_, reject) =>
      this.process.once('exit', (code, signal) =>
        reject(new Error(`chromium ended at start (${signal || code}): ${this.log.join('').slice(-2000)}`))));
    exited.catch(() => {});
    const port = await Promise.race([
      exited,
      waitFor('chromium to open its DevTools port', 30000, () => {
        const text = fs.readFileSync(portFile, 'utf8');
        const first = text.split('\n')[0];
        return /^\d+$/.test(first) ? Number(first) : null;
      }),
    ]);
    this.debuggerAddress = `127.0.0.1:${port}`;
    return this.debuggerAddress;
  }

  async kill() {
    if (!this.process || this.process.exitCode !== null || this.process.signalCode !== null) return;
    const ended = new Promise((done) => this.process.once('exit', done));
    try {
      process.kill(-this.process.pid, 'SIGKILL');
    } catch {
      this.process.kill('SIGKILL');
    }
    await ended;
  }
}

// A selenium-webdriver session on the running chromium at debuggerAddress, through a
// chromedriver of its own (started here, stopped when the session closes), with the few things
// the page's tests ask beyond WebDriver: DevTools calls, an expression's value, touches.
export async function attach(chromedriverBinary, debuggerAddress) {
  const options = new chrome.Options();
  options.debuggerAddress(debuggerAddress);
  const driver = chrome.Driver.createSession(options, new chrome.ServiceBuilder(chromedriverBinary).build());
  await driver.getSession();
  return new Session(driver);
}

export class Session {
  constructor(driver) {
    this.driver = driver;
    this.finger = new input.Pointer('finger1', input.Pointer.Type.TOUCH);
  }

  navigate(url) { return this.driver.get(url); }
  refresh() { return this.driver.navigate().refresh(); }
  // Runs a function body in the page; a promise it returns is awaited.
  run(script, ...args) { return this.driver.executeScript(script, ...args); }
  // The page as shown, a PNG.
  async screenshot() { return Buffer.from(await this.driver.takeScreenshot(), 'base64'); }
  // A DevTools command for the page (chromedriver passes it on).
  cdp(cmd, params = {}) { return this.driver.sendAndGetDevToolsCommand(cmd, params); }
  // The value of a JavaScript expression in the page, in one DevTools call: quicker than an
  // executed script, which waits for the page's main thread several times (a slow frame each).
  async value(expression) {
    const r = await this.cdp('Runtime.evaluate', { expression: `JSON.stringify(${expression})`, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value === undefined ? undefined : JSON.parse(r.result.value);
  }
  setTimeouts(t) { return this.driver.manage().setTimeouts(t); }
  async close() {
    try {
      await this.driver.quit();
    } catch {}
  }

  // W3C pointer actions with one finger: steps are pointerMove / pointerDown / pointerUp /
  // pause items; coordinates in CSS pixels of the viewport.
  touch(steps) { return this.driver.actions({ async: true }).insert(this.finger, ...steps).perform(); }

  // Lifts every finger still down (the W3C "release actions").
  release() { return this.driver.actions().clear(); }

  async tap(x, y) {
    await this.touch([
      { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
      { type: 'pause', duration: 80 },
      { type: 'pointerUp', button: 0 },
    ]);
  }
}

// A phone held sideways: 844x390 CSS pixels, three device pixels to each, touch.
export async function emulatePhone(session, { width = 844, height = 390, scale = 3 } = {}) {
  await session.cdp('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  await session.cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
