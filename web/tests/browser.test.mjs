// The web build in a real (headless) Chromium: loading, the first play frame, touch, autoplay,
// storage across a reload and a killed browser, the second tab, and the first play frame against the
// desktop's offscreen render. Run by scripts/test --web (which builds and serves the page).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  centre, dumpScene, errorsOf, findWordOnBoard, launch, mouseDrag, objects, openGame, readDataFile, repo, serve,
  tempProfile, touchDrag, whenStill,
} from './harness.mjs';

const FIXED = 'seed=5&fixed-dt=0.0166667';
const START = /Glyphfield starting: .*level index (\d+), coins (\d+)/;
let server;
before(async () => { server = await serve(); });
after(() => server?.stop());

const progressOf = (line) => { const m = START.exec(line); return { level: +m[1], coins: +m[2] }; };
const storedProgress = (page) => page.evaluate(() => Module.ccall('glyphfield_stored_progress', 'string', [], []));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('the page loads without a console error, says where the player stands and draws its first play frame', async () => {
  const profile = tempProfile();
  const browser = await launch(profile.dir);
  try {
    const game = await openGame(browser, `${server.url}?${FIXED}`);
    const start = await game.waitForLine(START);
    assert.deepEqual(progressOf(start), { level: 0, coins: progressOf(start).coins });
    await game.waitForLine(/ScreenView: GameCanvas/);
    await game.waitForLine(/ScreenView: TutorialDialogCanvas/);
    // The canvas holds a drawn frame at the device's pixel size, not an empty one.
    const canvas = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual(canvas, { w: 540, h: 960, cssW: 540, cssH: 960 });
    assert.deepEqual(errorsOf(game.lines), []);
    // The remote files the test server does not have are information, never errors.
    assert.ok(game.lines.some((l) => /remote_config.json is not on the host/.test(l.text)));
  } finally {
    await browser.close();
    profile.remove();
  }
});

// A finger on a phone's screen (3 device pixels a CSS pixel) and a mouse on a desktop's (2): the canvas
// is drawn at the device's pixels, and a drag from a word's first letter to its last finds it.
for (const c of [{ input: 'touch', scale: 3, drag: touchDrag }, { input: 'mouse', scale: 2, drag: mouseDrag }]) {
  test(`a ${c.input} drag across a word finds it (device pixel ratio ${c.scale})`, async () => {
    const profile = tempProfile();
    const browser = await launch(profile.dir, { width: 390, height: 844, scale: c.scale });
    try {
      const game = await openGame(browser, `${server.url}?${FIXED}`);
      await game.waitForLine(/ScreenView: TutorialDialogCanvas/);
      const canvas = await game.page.evaluate(() => {
        const e = document.getElementById('canvas');
        return [e.width, e.height];
      });
      assert.deepEqual(canvas, [390 * c.scale, 844 * c.scale]);
      const welcome = await whenStill(game.page, /TutorialDialog\/Button$/);
      const button = centre(welcome.dump, welcome.object, c.scale);
      await c.drag(game.page, button, button, 1);
      // The board once the welcome has gone: the tutorial's hand points at the first word and its
      // prompt has come to rest.
      const handShown = (d) => [...objects(d)].some((o) => /TutorialHand$/.test(o.path) && o.activeInHierarchy);
      const { dump } = await whenStill(game.page, /TutorialDialog$/, 30000, handShown);
      const found = findWordOnBoard(dump);
      assert.ok(found, 'a word of the list lies on the board');
      await c.drag(game.page, centre(dump, found.first, c.scale), centre(dump, found.last, c.scale));
      let moves = [];
      for (let i = 0; i < 40 && !moves.length; ++i) {
        await sleep(100);
        const log = (await readDataFile(game.page, 'analytics.jsonl')) || '';
        moves = log.split('\n').filter((l) => l.includes('"level_move"')).map((l) => JSON.parse(l).params);
      }
      assert.equal(moves.length, 1);
      assert.equal(moves[0].values, found.word);
      assert.equal(moves[0].correct, 'True');
      assert.deepEqual(errorsOf(game.lines), []);
    } finally {
      await browser.close();
      profile.remove();
    }
  });
}

// The browser tells a hidden tab (another tab chosen, the phone's app switched) by the page's
// visibility; the game takes it as a window losing its focus.
test('hiding the tab pauses the game and showing it again resumes it', async () => {
  const profile = tempProfile();
  const browser = await launch(profile.dir);
  try {
    const game = await openGame(browser, `${server.url}?${FIXED}`);
    await game.waitForLine(/ScreenView: TutorialDialogCanvas/);
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await game.waitForLine(/Application paused/, 10000);
    await setHidden(false);
    await game.waitForLine(/Application resumed/, 10000);
    assert.deepEqual(errorsOf(game.lines), []);
  } finally {
    await browser.close();
    profile.remove();
  }
});

test('autoplay finishes three levels, and a reload of the same profile keeps the level index and coins', async () => {
  const profile = tempProfile();
  let browser = await launch(profile.dir);
  try {
    let game = await openGame(browser, `${server.url}?autoplay=1&levels=3&${FIXED}`);
    const summary = await game.waitForLine(/^autoplay: levels 3,/, 240000);
    assert.match(summary, /levels 3, words \d+/);
    await game.waitForLine(/Glyphfield stopped with exit code 0/);
    assert.deepEqual(errorsOf(game.lines), []);
    await sleep(500);  // the stopped game's last copy to IndexedDB

    await game.page.goto(`${server.url}?${FIXED}`, { waitUntil: 'load' });
    game = await openGame(browser, `${server.url}?${FIXED}`);
    const first = progressOf(await game.waitForLine(START));
    assert.equal(first.level, 3);
    assert.ok(first.coins > 0);
    await browser.close();

    // A new browser on the same profile reads the same.
    browser = await launch(profile.dir);
    game = await openGame(browser, `${server.url}?${FIXED}`);
    assert.deepEqual(progressOf(await game.waitForLine(START)), first);
  } finally {
    await browser.close();
    profile.remove();
  }
});

test('a browser killed in the middle of a level loses no finished level', async () => {
  const profile = tempProfile();
  let browser = await launch(profile.dir);
  try {
    const game = await openGame(browser, `${server.url}?autoplay=1&${FIXED}`);
    await game.waitForLine(START);
    let progress = '';
    for (let i = 0; i < 1200 && !/level index [1-9]/.test(progress); ++i) {
      await sleep(100);
      progress = await storedProgress(game.page);
    }
    assert.match(progress, /level index 1,/);
    await sleep(3000);  // well into the next level
    progress = await storedProgress(game.page);
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));

    browser = await launch(profile.dir);
    const again = await openGame(browser, `${server.url}?${FIXED}`);
    const line = await again.waitForLine(START);
    assert.equal(START.exec(line)[0].replace(/.*(level index)/, '$1'), progress);
  } finally {
    await browser.close().catch(() => {});
    profile.remove();
  }
});

test('a second tab of the page says the game is open elsewhere and does not start', async () => {
  const profile = tempProfile();
  const browser = await launch(profile.dir);
  try {
    const first = await openGame(browser, `${server.url}?${FIXED}`);
    await first.waitForLine(START);
    const second = await browser.newPage();
    const lines = [];
    second.on('console', (m) => lines.push(m.text()));
    await second.goto(`${server.url}?${FIXED}`, { waitUntil: 'load' });
    await second.waitForFunction(() => document.getElementById('notice').style.display === 'flex');
    const text = await second.$eval('#notice', (n) => n.textContent);
    assert.match(text, /open in another tab/);
    await sleep(1000);
    assert.equal(lines.filter((l) => START.test(l)).length, 0, 'the second tab runs no game');
    assert.equal(await second.evaluate(() => typeof Module.FS), 'undefined');
  } finally {
    await browser.close();
    profile.remove();
  }
});

// The first settled play frame (the tutorial's welcome, its board drawn behind) in the page at
// 540 x 960 against the desktop's offscreen render of the same game time. Measured as the share of
// pixels whose colour differs by more than 48 (of 255) in a channel: text edges and the GPU's
// filtering differ a little, a wrong layout, colour or missing picture differs a lot.
test('the first play frame matches the desktop offscreen render', async (t) => {
  const desktop = process.env.GLYPHFIELD_DESKTOP_BIN || path.join(repo, 'build/web-host/glyphfield');
  if (!existsSync(desktop)) return t.skip('no desktop build at ' + desktop);
  const at = 8;
  const dataDir = mkdtempSync(path.join(tmpdir(), 'glyphfield-desktop-'));
  const png = path.join(dataDir, 'frame.png');
  execFileSync(desktop, ['--headless', '--window', '540x960', '--seed', '5', '--fixed-dt', '0.0166667',
    '--data-dir', dataDir, '--screenshot', png, '--at', String(at)], { stdio: 'ignore' });
  const profile = tempProfile();
  const browser = await launch(profile.dir);
  try {
    // The page's own pixels while it plays, once its game time has passed `at` (the welcome stands
    // still by then: nothing on it moves until the player taps).
    const game = await openGame(browser, `${server.url}?${FIXED}`);
    await game.waitForLine(/ScreenView: TutorialDialogCanvas/);
    while ((await dumpScene(game.page)).time < at) await sleep(200);
    const shot = await game.page.screenshot({ encoding: 'base64', type: 'png' });
    writeFileSync(path.join(dataDir, 'page.png'), Buffer.from(shot, 'base64'));
    const expected = readFileSync(png).toString('base64');
    const diff = await game.page.evaluate(async (a, b) => {
      const load = async (data) => createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const [x, y] = [await load(a), await load(b)];
      const pixels = (img) => {
        const c = new OffscreenCanvas(540, 960);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0, 540, 960);
        return g.getImageData(0, 0, 540, 960).data;
      };
      const [p, q] = [pixels(x), pixels(y)];
      let off = 0;
      for (let i = 0; i < p.length; i += 4)
        if (Math.abs(p[i] - q[i]) > 48 || Math.abs(p[i + 1] - q[i + 1]) > 48 || Math.abs(p[i + 2] - q[i + 2]) > 48) ++off;
      return off / (p.length / 4);
    }, shot, expected);
    console.log(`first play frame: ${(diff * 100).toFixed(2)} % of pixels differ from the desktop render ` +
      `(both in ${dataDir})`);
    assert.ok(diff < 0.02, `${(diff * 100).toFixed(2)} % of pixels differ`);
  } finally {
    await browser.close();
    profile.remove();
  }
});
