// The keys of a desktop web app: F5 and Ctrl+R reload, Shift+F5 and
// Ctrl+Shift+R reload bypassing the cache, F11 switches full screen, Escape
// leaves it; each only when the page did not take the key itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startWorld, launchShell, page, waitFor, PRODUCT_ORIGIN } from './harness/index.mjs';

// The page records the keys it heard (modifier keys alone aside) and, with
// ?prevent, cancels them all (while window.preventKeys holds).
const KEYS_PAGE = page(`<h1>keys</h1><script>
  window.keysHeard = [];
  window.preventKeys = location.search.includes('prevent');
  const MODIFIERS = ['Control', 'Shift', 'Alt', 'Meta'];
  window.addEventListener('keydown', (event) => {
    if (window.preventKeys) event.preventDefault();
    if (MODIFIERS.includes(event.key)) return;
    window.keysHeard.push((event.ctrlKey ? 'Ctrl+' : '') + (event.shiftKey ? 'Shift+' : '') + event.key);
  });
</script>`);
// Served so that the engine may keep it (and so has a cache to bypass).
function keysRoute(req, res) {
  res.writeHead(200, { 'content-type': 'text/html; charset=utf-8', etag: '"keys-1"', 'cache-control': 'no-cache' });
  res.end(KEYS_PAGE);
}
const OWN = `${PRODUCT_ORIGIN}/keys.html`;
const PREVENTING = `${PRODUCT_ORIGIN}/keys.html?prevent`;
const SCREEN = { width: 1280, height: 800 };

let world;
before(async () => {
  world = await startWorld({ routes: { '*': { '/keys.html': keysRoute } } });
});
after(() => world?.close());

async function start(url, t, label) {
  const begin = Date.now();
  // Full screen is the window manager's to grant.
  const run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: url }, label, windowManager: true });
  t.after(() => run.stop());
  const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === url);
  // The page has the keyboard focus once clicked.
  const id = await run.windowId();
  await run.xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
  return { run, doc, id };
}

// How a load of the page asked for it: 'bypass' (telling every cache on
// the way not to answer from a stored copy) or 'reload'.
function kindOf(request) {
  const noCache = /no-cache/.test(request.headers['cache-control'] || '') || /no-cache/.test(request.headers.pragma || '');
  return noCache ? 'bypass' : 'reload';
}

const RELOAD_KEYS = [
  { keys: 'F5', kind: 'reload' },
  { keys: 'ctrl+r', kind: 'reload' },
  { keys: 'shift+F5', kind: 'bypass' },
  { keys: 'ctrl+shift+r', kind: 'bypass' },
];

// The window's size on the screen and the page's view of it.
async function fullscreenState(run, doc, id) {
  const geometry = await run.xdotool('getwindowgeometry', '--shell', id);
  const width = Number(/WIDTH=(\d+)/.exec(geometry)[1]);
  const height = Number(/HEIGHT=(\d+)/.exec(geometry)[1]);
  const inner = await doc.eval('return [innerWidth, innerHeight];');
  return { window: [width, height], page: inner };
}
const isFullscreen = (state) => state.window[0] === SCREEN.width && state.window[1] === SCREEN.height
  && state.page[0] === SCREEN.width && state.page[1] === SCREEN.height;

test('reload keys reload the page, with or without the cache', async (t) => {
  const { run, id } = await start(OWN, t, 'keys-reload');
  for (const c of RELOAD_KEYS) {
    const begin = Date.now();
    await run.pressKeys(c.keys);
    const request = await world.site.waitForRequest((r) => r.time >= begin && r.path === '/keys.html');
    assert.equal(kindOf(request), c.kind, `${c.keys}: ${JSON.stringify(request.headers)}`);
    const doc = await world.site.waitForDocument((d) => d.time >= begin && d.href === OWN);
    assert.deepEqual(await doc.eval('return window.keysHeard;'), [], 'a new document');
    await run.xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
  }
});

test('F11 switches full screen on and off; Escape leaves it', async (t) => {
  const { run, doc, id } = await start(OWN, t, 'keys-fullscreen');
  assert.equal(isFullscreen(await fullscreenState(run, doc, id)), false);
  await run.pressKeys('F11');
  await waitFor(async () => isFullscreen(await fullscreenState(run, doc, id)), { what: 'full screen after F11' });
  await run.screenshot('keys-fullscreen');
  await run.pressKeys('F11');
  await waitFor(async () => !isFullscreen(await fullscreenState(run, doc, id)), { what: 'a window again after F11' });
  await run.pressKeys('F11');
  await waitFor(async () => isFullscreen(await fullscreenState(run, doc, id)), { what: 'full screen after F11 again' });
  await run.pressKeys('Escape');
  await waitFor(async () => !isFullscreen(await fullscreenState(run, doc, id)), { what: 'a window again after Escape' });
  assert.deepEqual(await doc.eval('return window.keysHeard;'), ['F11', 'F11', 'F11', 'Escape'], 'the page heard each key first');
});

test('keys the page cancels do nothing in the window', async (t) => {
  const { run, doc, id } = await start(PREVENTING, t, 'keys-prevented');
  const begin = Date.now();
  for (const c of RELOAD_KEYS) await run.pressKeys(c.keys);
  await run.pressKeys('F11');
  await waitFor(async () => (await doc.eval('return window.keysHeard.length;')) === 5, { what: 'the page to hear the keys' });
  // Then one F11 the page lets through: the window handles keys in order,
  // so once it is in full screen, it has dealt with the cancelled keys. Had
  // the cancelled F11 switched, this one would switch back.
  await doc.eval('window.preventKeys = false; return true;');
  await run.pressKeys('F11');
  await waitFor(async () => isFullscreen(await fullscreenState(run, doc, id)),
    { what: 'full screen after the F11 the page let through' });
  // The same document (no reload replaced it) heard every key.
  assert.deepEqual(await doc.eval('return window.keysHeard;'), ['F5', 'Ctrl+r', 'Shift+F5', 'Ctrl+Shift+R', 'F11', 'F11']);
  assert.equal(world.site.requests.some((r) => r.time >= begin && r.path === '/keys.html'), false, 'no reload');
});
