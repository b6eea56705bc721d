// A small WebDriver (W3C) client over chromedriver, on node's standard library and its fetch:
// CI installs only Debian's packages, so no npm package drives the browser.
//
// Chromium is started here, with its DevTools port, and chromedriver attaches to it
// (goog:chromeOptions.debuggerAddress), so a test can kill the browser hard and start it again
// on the same profile.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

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

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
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

export class Chromedriver {
  constructor(binary) {
    this.binary = binary;
  }

  async start() {
    this.port = await freePort();
    this.url = `http://127.0.0.1:${this.port}`;
    this.process = spawn(this.binary, [`--port=${this.port}`], { stdio: 'ignore' });
    await waitFor('chromedriver to answer', 20000, async () => {
      const r = await fetch(`${this.url}/status`);
      return r.ok && (await r.json()).value.ready;
    });
  }

  stop() {
    if (this.process && this.process.exitCode === null) this.process.kill('SIGTERM');
  }
}

// One WebDriver session.
export class Session {
  constructor(driverUrl, id) {
    this.base = `${driverUrl}/session/${id}`;
    this.id = id;
  }

  static async attach(driver, debuggerAddress) {
    const value = await call('POST', `${driver.url}/session`, {
      capabilities: { alwaysMatch: { 'goog:chromeOptions': { debuggerAddress } } },
    });
    return new Session(driver.url, value.sessionId);
  }

  cmd(method, what, body) {
    return call(method, `${this.base}${what}`, body);
  }

  navigate(url) { return this.cmd('POST', '/url', { url }); }
  refresh() { return this.cmd('POST', '/refresh', {}); }
  // Runs a function body in the page; a promise it returns is awaited.
  run(script, ...args) { return this.cmd('POST', '/execute/sync', { script, args }); }
  // The page as shown, a PNG.
  async screenshot() { return Buffer.from(await this.cmd('GET', '/screenshot'), 'base64'); }
  // A DevTools command for the page (chromedriver passes it on).
  cdp(cmd, params = {}) { return this.cmd('POST', '/goog/cdp/execute', { cmd, params }); }
  // The value of a JavaScript expression in the page, in one DevTools call: quicker than an
  // executed script, which waits for the page's main thread several times (a slow frame each).
  async value(expression) {
    const r = await this.cdp('Runtime.evaluate', { expression: `JSON.stringify(${expression})`, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value === undefined ? undefined : JSON.parse(r.result.value);
  }
  setTimeouts(t) { return this.cmd('POST', '/timeouts', t); }
  async close() {
    try {
      await this.cmd('DELETE', '');
    } catch {}
  }

  // W3C pointer actions with one finger: steps are pointerMove / pointerDown / pointerUp /
  // pause items; coordinates in CSS pixels of the viewport.
  touch(steps, finger = 'finger1') {
    return this.cmd('POST', '/actions', {
      actions: [{ type: 'pointer', id: finger, parameters: { pointerType: 'touch' }, actions: steps }],
    });
  }

  // Lifts every finger still down (the W3C "release actions").
  release() { return this.cmd('DELETE', '/actions'); }

  async tap(x, y) {
    await this.touch([
      { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
      { type: 'pause', duration: 80 },
      { type: 'pointerUp', button: 0 },
    ]);
  }

  // Puts a finger down at (x, y), slides it by (dx, dy) and holds it there for holdMs, then
  // lifts it.
  async drag(x, y, dx, dy, holdMs) {
    await this.touch([
      { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerMove', duration: 150, x: Math.round(x + dx), y: Math.round(y + dy), origin: 'viewport' },
      { type: 'pause', duration: holdMs },
      { type: 'pointerUp', button: 0 },
    ]);
  }
}

async function call(method, url, body) {
  const r = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await r.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    throw new Error(`WebDriver ${method} ${url}: HTTP ${r.status}, not JSON: ${text.slice(0, 300)}`);
  }
  if (!r.ok || (json.value && json.value.error)) {
    const v = json.value || {};
    throw new Error(`WebDriver ${method} ${url.replace(/^.*\/session\/[^/]+/, '')}: ${v.error || r.status}: ` +
                    `${(v.message || text).split('\n')[0]}`);
  }
  return json.value;
}

// A phone held sideways: 844x390 CSS pixels, three device pixels to each, touch.
export async function emulatePhone(session, { width = 844, height = 390, scale = 3 } = {}) {
  await session.cdp('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  await session.cdp('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
