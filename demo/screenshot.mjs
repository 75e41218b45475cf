// Takes docs/screenshot-home.png: the real program on the imitation home
// page (served as https://www.orvane.com/p/home from loopback, as in the
// end-to-end tests), under Xvfb, with ImageMagick's `import -window root`,
// cropped to the window.
//
//   node demo/screenshot.mjs [--variant kestrune] [--out docs/screenshot-home.png]
import { readFileSync, mkdirSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { startWorld, launchShell, waitFor, delay, PRODUCT_HOST, REPO_ROOT } from '../tests/e2e/harness/index.mjs';
import { demoRoutes } from './site.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at > 0 && process.argv[at + 1] !== undefined ? process.argv[at + 1] : fallback;
}
const variant = option('variant', '3Dshape');
const out = path.resolve(REPO_ROOT, option('out', 'docs/screenshot-home.png'));

const world = await startWorld({ routes: { [PRODUCT_HOST]: demoRoutes() } });
const run = await launchShell({
  ...world, label: 'screenshot', env: variant === '3Dshape' ? {} : { ORVANE_PRODUCT_VARIANT: variant },
});
try {
  await world.site.waitForRequest((r) => r.path === '/icons/upload.svg', { timeout: 120_000 });
  // Let the page scripts' one-off passes run, then wait for two equal shots.
  await delay(4000);
  let last;
  let shot;
  await waitFor(async () => {
    shot = await run.screenshot('screenshot-home-raw');
    const bytes = readFileSync(shot);
    const same = last && bytes.equals(last);
    last = bytes;
    return same;
  }, { what: 'the screen to settle', interval: 700, timeout: 30_000 });
  const id = await run.windowId();
  const geometry = await run.xdotool('getwindowgeometry', '--shell', id);
  const g = Object.fromEntries(geometry.trim().split('\n').map((l) => l.split('=')));
  mkdirSync(path.dirname(out), { recursive: true });
  execFileSync('convert', [shot, '-crop', `${g.WIDTH}x${g.HEIGHT}+${g.X}+${g.Y}`, '+repage', '-strip', out]);
  rmSync(shot, { force: true });
  console.log(`${out} (${g.WIDTH}x${g.HEIGHT})`);
} finally {
  await run.stop();
  await world.close();
}
