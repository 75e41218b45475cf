// One program per profile. A second start while the program runs hands over
// to the running one: its window comes to the front, the second start says
// so in one line on standard error and ends with status 0 without loading
// anything (its own settings, here another deployment, are not applied).
// Without a session bus the program starts on its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startWorld, launchShell, page, lines, waitFor, PRODUCT_ORIGIN, WINDOW_TITLE } from './harness/index.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const HOME = `${PRODUCT_ORIGIN}/p/home`;
const OTHER = `${PRODUCT_ORIGIN}/other.html`;
const HANDOVER_LINE = /already running: its window was brought to the front; the settings \(environment variables\) of this start were not applied/;

let world;
before(async () => {
  world = await startWorld({ routes: { '*': { '/p/home': page('<h1>home</h1>'), '/other.html': page('<h1>other</h1>') } } });
});
after(() => world?.close());

const localEnv = (url) => ({ ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url });

// The X window that has the keyboard focus (xdotool getwindowfocus).
const focusedWindow = async (run) => (await run.xdotool('getwindowfocus')).trim();

test('a second start brings the running window to the front and ends with status 0', async (t) => {
  const begin = Date.now();
  const run = await launchShell({ ...world, env: localEnv(HOME), label: 'single-first' });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === HOME);
  const mainWindow = await run.windowId();
  await doc.eval('window.firstDocument = true; return true;');

  // Another window takes the focus and covers the program's window.
  await run.x11('/usr/bin/python3', [path.join(HERE, 'harness', 'x11-cover.py'), 'start']);
  t.after(() => run.x11('/usr/bin/python3', [path.join(HERE, 'harness', 'x11-cover.py'), 'stop']).catch(() => {}));
  await waitFor(async () => (await focusedWindow(run)) !== mainWindow, { what: 'the cover window to take the focus' });

  const secondBegin = Date.now();
  const second = await run.startAgain({ env: localEnv(OTHER) });
  t.after(() => second.kill());
  const status = await second.waitForExit({ timeout: 30_000 });
  t.diagnostic(`the second start ended after ${status.after} ms`);
  assert.equal(status.code, 0, second.stderr);
  const said = lines(second.stderr).filter((l) => HANDOVER_LINE.test(l));
  assert.equal(said.length, 1, 'one line says what happened:\n' + second.stderr);

  // The running window is in front and has the focus.
  await waitFor(async () => (await focusedWindow(run)) === mainWindow, { what: 'the program window to get the focus', timeout: 15_000 });
  const stacking = (await run.x11('/usr/bin/python3', [path.join(HERE, 'harness', 'x11-cover.py'), 'top'])).trim();
  assert.equal(Number(stacking), Number(mainWindow), 'the program window is the topmost');

  // Still one window, the same document, nothing loaded again or elsewhere.
  assert.deepEqual(await run.windowsNamed('^' + WINDOW_TITLE + '$'), [mainWindow]);
  assert.equal(await doc.eval('return window.firstDocument === true && document.querySelector("h1").textContent;'), 'home');
  // The program's loop has run past the activation, and a request of the
  // page through the same engine has reached the site: a load the
  // activation asked for would have gone out before it.
  await run.loopRoundTrip();
  await doc.eval(`await fetch('/__driver/ping?after-handover', { cache: 'no-store' }); return true;`);
  await world.site.waitForRequest((r) => r.path === '/__driver/ping' && r.time >= secondBegin);
  assert.deepEqual(world.site.requests.filter((r) => r.time >= secondBegin && ['/p/home', '/other.html'].includes(r.path)), [],
    'neither page was loaded by the second start');
  assert.equal(run.exitStatus, undefined, 'the first program still runs');
});

test('without a session bus the program starts on its own', async (t) => {
  const begin = Date.now();
  const run = await launchShell({ ...world, env: localEnv(HOME), sessionBus: false, label: 'single-no-bus' });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === HOME);
  assert.equal(await doc.eval('return document.querySelector("h1").textContent;'), 'home');
  assert.doesNotMatch(run.stderr, HANDOVER_LINE);
  await run.closeWindow();
  assert.deepEqual(await run.waitForExit(), { code: 0, signal: null }, run.stderr);
});
