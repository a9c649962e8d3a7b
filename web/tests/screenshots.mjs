// Screenshots of the page as a phone (390 x 844 at 3 device pixels a CSS pixel) and two desktop
// windows (1280 x 720, 1920 x 1080) see it: the tutorial's welcome over the board, and the board
// once it is closed. Run by scripts/web-screenshots OUT_DIR.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { centre, dumpScene, launch, objects, openGame, serve, tap, tempProfile } from './harness.mjs';

const out = process.argv[2] || 'build/web-shots';
mkdirSync(out, { recursive: true });
const sizes = [
  { name: 'phone-390x844', width: 390, height: 844, scale: 3 },
  { name: 'desktop-1280x720', width: 1280, height: 720, scale: 1 },
  { name: 'desktop-1920x1080', width: 1920, height: 1080, scale: 1 },
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const server = await serve();
try {
  for (const size of sizes) {
    const profile = tempProfile();
    const browser = await launch(profile.dir, size);
    const game = await openGame(browser, `${server.url}?seed=5`);
    await game.waitForLine(/ScreenView: TutorialDialogCanvas/);
    await sleep(2500);
    const welcome = path.join(out, `${size.name}-welcome.png`);
    await game.page.screenshot({ path: welcome });
    const dump = await dumpScene(game.page);
    const button = [...objects(dump)].find((o) => /TutorialDialog\/Button$/.test(o.path) && o.activeInHierarchy);
    if (button) await tap(game.page, centre(dump, button, size.scale));
    await sleep(2500);
    const board = path.join(out, `${size.name}-board.png`);
    await game.page.screenshot({ path: board });
    console.log(`${welcome}\n${board}`);
    await browser.close();
    profile.remove();
  }
} finally {
  server.stop();
}
