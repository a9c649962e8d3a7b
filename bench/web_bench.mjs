// Measures the web build in headless Chromium (scripts/bench-web): the bytes the page loads before
// its first play frame, the time from navigation to that frame, the frame CPU inside the page during
// play at 540 x 960, and the page's memory over 20 autoplayed levels. Prints min / median of `runs`.
import { launch, openGame, serve, tempProfile } from '../web/tests/harness.mjs';

const runs = Number(process.argv[2] || 5);
const memoryLevels = Number(process.argv[3] || 20);
const FIXED = 'seed=7&fixed-dt=0.0166667';
const stats = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  return `${s[0].toFixed(2)} / ${m.toFixed(2)}`;
};
const rows = [];
const row = (what, figure, goal) => rows.push([what, figure, goal]);

const server = await serve();
try {
  // Loading: a new profile each run (nothing cached), bytes counted by the network as they arrive.
  const firstFrame = [];
  const bytes = {};
  for (let i = 0; i < runs; ++i) {
    const profile = tempProfile();
    const browser = await launch(profile.dir);
    const page = (await browser.pages())[0];
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const urls = new Map();
    const got = {};
    cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    cdp.on('Network.loadingFinished', (e) => {
      const name = (urls.get(e.requestId) || '?').replace(/^.*\//, '').replace(/\?.*$/, '') || 'index.html';
      got[name] = (got[name] || 0) + e.encodedDataLength;
    });
    const start = Date.now();
    let drawn = 0;
    page.on('console', (m) => { if (!drawn && /ScreenView: GameCanvas/.test(m.text())) drawn = Date.now(); });
    await page.goto(`${server.url}?${FIXED}`, { waitUntil: 'load' });
    while (!drawn) await new Promise((r) => setTimeout(r, 10));
    firstFrame.push((drawn - start) / 1000);
    for (const [name, n] of Object.entries(got)) (bytes[name] ||= []).push(n / 1e6);
    await browser.close();
    profile.remove();
  }
  let total = 0;
  for (const [name, v] of Object.entries(bytes).sort()) {
    row(`bytes before the first frame: ${name} (MB)`, stats(v), '-');
    total += v.reduce((a, b) => a + b, 0) / v.length;
  }
  row('bytes before the first frame, all (MB)', total.toFixed(2), '<= 8');
  row('navigation to the first play frame (s)', stats(firstFrame), '<= 1.5');

  // Frame CPU during play: the autoplay summary, three levels at 540 x 960.
  const p99 = [], median = [];
  for (let i = 0; i < Math.min(runs, 3); ++i) {
    const profile = tempProfile();
    const browser = await launch(profile.dir);
    const game = await openGame(browser, `${server.url}?autoplay=1&levels=3&${FIXED}`);
    const line = await game.waitForLine(/^autoplay: levels/, 300000);
    median.push(Number(/cpu median ([\d.]+) ms/.exec(line)[1]));
    p99.push(Number(/p99 ([\d.]+) ms/.exec(line)[1]));
    await browser.close();
    profile.remove();
  }
  row('frame CPU median, 3 levels at 540x960 (ms)', stats(median), '-');
  row('frame CPU p99, 3 levels at 540x960 (ms)', stats(p99), '<= 8');

  // Memory over the autoplayed levels: sampled as each level is stored.
  {
    const profile = tempProfile();
    const browser = await launch(profile.dir);
    const game = await openGame(browser, `${server.url}?autoplay=1&levels=${memoryLevels + 1}&${FIXED}`);
    await game.waitForLine(/Glyphfield starting/);
    const samples = [];
    let level = 0;
    while (level < memoryLevels) {
      await new Promise((r) => setTimeout(r, 500));
      const progress = await game.page.evaluate(() => Module.ccall('glyphfield_stored_progress', 'string', [], []));
      const m = /level index (\d+)/.exec(progress || '');
      if (!m || Number(m[1]) === level) continue;
      level = Number(m[1]);
      const metrics = await game.page.metrics();
      const wasm = await game.page.evaluate(() => Module.HEAP8.buffer.byteLength);
      samples.push({ level, js: metrics.JSHeapUsedSize / 1048576, wasm: wasm / 1048576 });
    }
    const at = (n) => samples.find((s) => s.level >= n) || samples[samples.length - 1];
    for (const n of [1, 5, 10, memoryLevels]) {
      const s = at(n);
      row(`memory after ${s.level} levels: JS heap + wasm (MB)`, `${s.js.toFixed(1)} + ${s.wasm.toFixed(1)} = ${(s.js + s.wasm).toFixed(1)}`,
        n === memoryLevels ? '<= 128, flat' : '-');
    }
    await browser.close();
    profile.remove();
  }
} finally {
  server.stop();
}
const width = Math.max(...rows.map((r) => r[0].length));
console.log(`${'figure'.padEnd(width)}  ${'min / median'.padEnd(16)}  goal`);
for (const [what, figure, goal] of rows) console.log(`${what.padEnd(width)}  ${String(figure).padEnd(16)}  ${goal}`);
