// Serves build/web/ and drives Debian's headless Chromium through puppeteer-core, for the browser
// tests and the browser benchmark.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.GLYPHFIELD_WEB_DIR || path.join(repo, 'build/web');

// Starts scripts/web-serve.py on a free port; resolves with { url, stop }.
export function serve(dir = webDir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(repo, 'scripts/web-serve.py'), '--dir', dir, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /Serving Glyphfield at (\S+)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.stderr.on('data', () => {});
    child.on('exit', (code) => reject(new Error('web-serve exited with ' + code + ': ' + out)));
  });
}

// A browser with a profile of its own (kept across relaunches of the same profile folder).
export async function launch(profileDir, { width = 540, height = 960, scale = 1 } = {}) {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    `--window-size=${width},${height}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    userDataDir: profileDir,
    args,
    headless: true,
    defaultViewport: { width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: scale > 1 },
  });
  return browser;
}

export function tempProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), 'glyphfield-chromium-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Opens the page and collects its console; lines are kept in order with their type.
export async function openGame(browser, url) {
  const page = (await browser.pages())[0] || (await browser.newPage());
  const lines = [];
  const waiters = [];
  page.on('console', (msg) => {
    const entry = { type: msg.type(), text: msg.text(), url: msg.location()?.url || '' };
    lines.push(entry);
    for (const w of [...waiters]) if (w.re.test(entry.text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(entry.text); }
  });
  page.on('pageerror', (error) => lines.push({ type: 'error', text: 'page error: ' + error.message }));
  const waitForLine = (re, timeoutMs = 60000) => {
    const seen = lines.find((l) => re.test(l.text));
    if (seen) return Promise.resolve(seen.text);
    return new Promise((resolve, reject) => {
      const w = { re, resolve };
      waiters.push(w);
      setTimeout(() => {
        if (waiters.includes(w)) {
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line matching ${re} within ${timeoutMs} ms; last lines:\n` +
            lines.slice(-15).map((l) => l.type + ': ' + l.text).join('\n')));
        }
      }, timeoutMs);
    });
  };
  const navigated = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  return { page, lines, waitForLine, navigated };
}

// The object tree, as --dump-scene writes it.
export async function dumpScene(page) {
  const text = await page.evaluate(() => {
    if (!Module.ccall('glyphfield_dump_scene', 'number', ['string'], ['/tmp/scene.json'])) return null;
    return new TextDecoder().decode(Module.FS.readFile('/tmp/scene.json'));
  });
  if (!text) throw new Error('the page could not dump its scene');
  return JSON.parse(text);
}

// The scene once the active object whose path matches `re` stands still (its opening animation over:
// a large canvas drawn in software may play it slower than real time). Resolves with { dump, object }.
export async function whenStill(page, re, timeoutMs = 30000, ready = () => true) {
  const find = (dump) => ready(dump) && [...objects(dump)].find((o) => re.test(o.path) && o.activeInHierarchy);
  const deadline = Date.now() + timeoutMs;
  let before = null;
  for (;;) {
    const dump = await dumpScene(page);
    const object = find(dump);
    const corners = object && JSON.stringify(object.corners);
    if (corners && corners === before) return { dump, object };
    if (Date.now() > deadline) throw new Error(`${re} did not come to rest within ${timeoutMs} ms`);
    before = corners;
    await new Promise((r) => setTimeout(r, 400));
  }
}

export function* objects(dump) {
  function* walk(o) { yield o; for (const c of o.children) yield* walk(c); }
  for (const scene of dump.scenes) for (const o of scene.objects) yield* walk(o);
}

// The centre of an object in CSS pixels of the page (the dump counts device pixels from the bottom).
export function centre(dump, object, scale) {
  const xs = object.corners.map((c) => c[0]);
  const ys = object.corners.map((c) => c[1]);
  const x = (Math.min(...xs) + Math.max(...xs)) / 2;
  const y = (Math.min(...ys) + Math.max(...ys)) / 2;
  return { x: x / scale, y: (dump.screen.height - y) / scale };
}

export async function readDataFile(page, name) {
  return page.evaluate((file) => {
    try { return new TextDecoder().decode(Module.FS.readFile('/data/' + file)); } catch (e) { return null; }
  }, name);
}

// A finger pressing at `from`, moving in steps to `to` and lifting, through the DevTools protocol.
export async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.createCDPSession();
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const pause = () => new Promise((r) => setTimeout(r, 35));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await pause();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent',
      { type: 'touchMove', touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
    await pause();
  }
  await pause();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The mouse pressed at `from`, moved in steps to `to` and let go.
export async function mouseDrag(page, from, to, steps = 12) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await page.mouse.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    await new Promise((r) => setTimeout(r, 35));
  }
  await page.mouse.up();
}

export async function tap(page, at) {
  await touchDrag(page, at, at, 1);
}

// The text of an object or of its first descendant that has one (a cell's letter is a glyph below it).
function firstText(o) {
  if (o.text?.text) return o.text.text;
  for (const c of o.children || []) { const t = firstText(c); if (t) return t; }
  return null;
}

// Finds a word of the word list in the board's letters, as a player would: the cells of its
// first and last letters, or null.
export function findWordOnBoard(dump) {
  const cells = new Map();
  let words = [];
  for (const o of objects(dump)) {
    const m = /\/Grid\/Cell (\d+) (\d+)$/.exec(o.path);
    if (m && o.activeInHierarchy) {
      const letter = firstText(o);
      if (letter) cells.set(`${m[1]} ${m[2]}`, { x: +m[1], y: +m[2], letter, object: o });
    }
    if (/\/Wordlist\/Text$/.test(o.path) && o.text) words = o.text.text.split(/\s+/).filter(Boolean);
  }
  const at = (x, y) => cells.get(`${x} ${y}`);
  const dirs = [[1, 0], [-1, 0], [0, 1], [0, -1], [1, 1], [-1, -1], [1, -1], [-1, 1]];
  for (const word of words) {
    for (const start of cells.values()) {
      for (const [dx, dy] of dirs) {
        let ok = true;
        for (let i = 0; i < word.length && ok; ++i) {
          const c = at(start.x + dx * i, start.y + dy * i);
          ok = c && c.letter.toUpperCase() === word[i].toUpperCase();
        }
        if (ok) return { word, first: start.object, last: at(start.x + dx * (word.length - 1), start.y + dy * (word.length - 1)).object };
      }
    }
  }
  return null;
}

// The files a web host may leave out (the page tells of each one missing as information). Chromium
// itself prints a failed request to the console as an error, which is not the page's.
const HOST_FILES = /\/(remote_config|ads|update)\.json$/;
const missingHostFile = (l) => /status of 404/.test(l.text) && HOST_FILES.test(l.url);
export const errorsOf = (lines) => lines.filter((l) => l.type === 'error' && !missingHostFile(l));
