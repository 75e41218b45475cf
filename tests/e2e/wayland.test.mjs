// The program as it runs on most Linux desktops: natively under Wayland, here
// a headless weston with GDK_BACKEND=wayland, where GTK draws the title bar
// itself (client-side decorations). Weston's headless output has no input
// devices, so these tests drive the pages through the test driver and check
// the effects; what needs real input (typing, clicks, the close button and
// the leave/stay question, keys, file drops) is tested under X11 only.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startWorld, launchShell, page, lines, waitFor, DRIVER_TAG, PRODUCT_HOST, PRODUCT_ORIGIN } from './harness/index.mjs';
import { demoRoutes } from '../../demo/site.mjs';

const HOME = `${PRODUCT_ORIGIN}/p/home`;
const OTHER_HOST = 'docs.example.test';
const OTHER = `https://${OTHER_HOST}/guide.html`;
const GREETING_END = "! You've been greeted from the native side!";
const MARKERS = ['__SHELL_SINGLE_TAB_PATCHED__', '__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__', '__OV_AGGRESSIVE_ICON_NUDGE_V1__'];
const HANDOVER_LINE = /already running: its window was brought to the front/;

let world;
let run;
let home;
let launchedAt;

before(async () => {
  world = await startWorld({
    routes: {
      [PRODUCT_HOST]: { ...demoRoutes({ head: DRIVER_TAG }), '/greet.html': page('<h1>greet</h1>') },
      [OTHER_HOST]: { '/guide.html': page('<h1>guide</h1>') },
    },
    extraNames: [OTHER_HOST],
  });
  launchedAt = Date.now();
  run = await launchShell({ ...world, wayland: true, label: 'wayland', env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: HOME } });
  home = await world.site.waitForDocument((d) => d.time >= launchedAt && d.href === HOME);
});

after(async () => {
  await run?.stop();
  await world?.close();
});

// Sends the page elsewhere. The answer is not awaited: on a busy machine the
// page can go before its answer is out; the new document is awaited instead.
const goTo = (doc, url) => {
  doc.eval(`setTimeout(() => { location.href = ${JSON.stringify(url)}; }, 100); return true;`, { timeout: 10_000 })
    .catch(() => {});
};
const invoke = (cmd, args = '{}') => `return await __SHELL__.core.invoke(${JSON.stringify(cmd)}, ${args});`;
const rejection = (code) => `try { ${code} return { resolved: true }; } catch (e) { return { rejected: String(e) }; }`;

test('runs as a Wayland client with the title bar drawn by GTK, and the inner size is exactly 800 x 600', async () => {
  assert.match(run.stderr, /^(?![\s\S]*cannot open a display)/);
  assert.deepEqual(await home.eval('return { width: innerWidth, height: innerHeight };'), { width: 800, height: 600 });
  const facts = await home.eval(invoke('plugin:window|inner_size'));
  assert.deepEqual({ width: facts.width, height: facts.height }, { width: 800, height: 600 });
  const outer = await home.eval(invoke('plugin:window|outer_size'));
  assert.ok(outer.height > 600, `the window is higher than its inner size by its title bar: ${JSON.stringify(outer)}`);
});

test('the page scripts work on the demo launcher', async () => {
  await waitFor(() => home.eval(`return ${JSON.stringify(MARKERS)}.every((m) => window[m] === true)`),
    { what: 'the three page scripts' });
  const hidden = await home.eval(`return ['m-review', 'm-process', 'm-more']
    .map((id) => getComputedStyle(document.getElementById(id)).display);`);
  assert.deepEqual(hidden, ['none', 'none', 'none']);
  // The single-tab guard hands a new-tab link to the system browser.
  const before = run.browserOpened().length;
  await home.eval("window.open('/helpcenter/3d-cad'); return true;");
  const opened = await waitFor(() => run.browserOpened().slice(before).at(0), { what: 'the system browser to be asked' });
  assert.equal(opened, PRODUCT_ORIGIN + '/helpcenter/3d-cad');
});

test('the bridge answers the product page and refuses another site', async () => {
  const begin = Date.now();
  goTo(home, PRODUCT_ORIGIN + '/greet.html');
  const greet = await world.site.waitForDocument((d) => d.time >= begin && d.href === PRODUCT_ORIGIN + '/greet.html');
  assert.equal(await greet.eval(invoke('greet', '{"name":"Wayland"}')), 'Hello, Wayland' + GREETING_END);

  const away = Date.now();
  goTo(greet, OTHER);
  const other = await world.site.waitForDocument((d) => d.time >= away && d.href === OTHER);
  assert.deepEqual(await other.eval(rejection(invoke('plugin:app|name'))),
    { rejected: 'Command plugin:app|name not allowed by ACL' });
  const back = Date.now();
  goTo(other, HOME);
  home = await world.site.waitForDocument((d) => d.time >= back && d.href === HOME);
});

test('a second start hands over to the running program', async (t) => {
  await home.eval('window.stillHere = true; return true;');
  const second = await run.startAgain({ env: { ORVANE_LOCAL_URL: OTHER, XDG_ACTIVATION_TOKEN: 'e2e-token' } });
  t.after(() => second.kill());
  const status = await second.waitForExit({ timeout: 30_000 });
  assert.equal(status.code, 0, second.stderr);
  assert.equal(lines(second.stderr).filter((l) => HANDOVER_LINE.test(l)).length, 1, second.stderr);
  assert.equal(await home.eval('return window.stillHere === true;'), true, 'the same document is still shown');
});

test('SIGTERM ends the program with status 0', async () => {
  await run.signal('SIGTERM');
  assert.deepEqual(await run.waitForExit(), { code: 0, signal: null }, run.stderr);
  assert.match(run.stderr, /SIGTERM received/);
});
