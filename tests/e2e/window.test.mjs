// The main window as the user meets it: one window with the product's title
// at 800 x 600, not maximized; and page zoom that stays put under Ctrl with
// the wheel, plus or minus.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { startShellAt, page, waitFor, PRODUCT_ORIGIN, WINDOW_TITLE } from './harness/index.mjs';

// A page taller than the window, which counts the keys and wheel turns that
// reach it with Ctrl held (so the test knows its input arrived).
const ZOOM_PAGE = page(`
<div style="height:3000px;background:linear-gradient(#fff,#ccd)">zoom</div>
<script>
  window.ctrlKeys = [];
  window.ctrlWheels = 0;
  window.clicksSeen = 0;
  addEventListener('mousedown', () => { clicksSeen++; }, true);
  addEventListener('keydown', (e) => { if (e.ctrlKey && e.key !== 'Control') ctrlKeys.push(e.key); });
  addEventListener('wheel', (e) => { if (e.ctrlKey) ctrlWheels++; }, { passive: true });
</script>`, { title: 'zoom' });
const HOME = `${PRODUCT_ORIGIN}/p/home`;

let shell;
let run;
let doc;

before(async () => {
  shell = await startShellAt(HOME, { routes: { '*': { '/p/home': ZOOM_PAGE } }, label: 'window' });
  ({ run, doc } = shell);
});

after(() => shell?.close());

test('one window, titled, 800 x 600 and not maximized', async () => {
  const id = await run.windowId();
  const windows = (await run.xdotool('search', '--onlyvisible', '--name', '.')).trim().split('\n').filter(Boolean);
  const titled = [];
  for (const w of windows) titled.push((await run.xdotool('getwindowname', w)).trim());
  assert.deepEqual(titled, [WINDOW_TITLE], 'the only visible window is the main window');

  const info = await run.x11('xwininfo', ['-id', id]);
  assert.match(info, /Width: 800\b/);
  assert.match(info, /Height: 600\b/);
  const state = await run.x11('xprop', ['-id', id, '_NET_WM_STATE']);
  assert.doesNotMatch(state, /MAXIMIZED|FULLSCREEN/, state);
});

test('Ctrl with the wheel, plus or minus does not change the page zoom', async () => {
  const measure = () => doc.eval('return { width: innerWidth, ratio: devicePixelRatio, scale: visualViewport.scale };');
  const before = await measure();
  assert.equal(before.width, 800);
  const id = await run.windowId();
  // Input sent before the page takes it is lost: a click first, repeated
  // until the page has seen one.
  let clicks = 0;
  await waitFor(async () => {
    if (await doc.eval('return clicksSeen > 0;')) return true;
    if (clicks++ % 10 === 0) await run.xdotool('mousemove', '--window', id, '400', '300', 'click', '1');
    return false;
  }, { what: 'the page to see a click' });
  for (const keys of ['ctrl+plus', 'ctrl+equal', 'ctrl+KP_Add', 'ctrl+minus', 'ctrl+KP_Subtract', 'ctrl+plus']) {
    await run.xdotool('key', '--window', id, '--clearmodifiers', keys);
  }
  await run.xdotool('keydown', 'ctrl', 'click', '--repeat', '3', '--delay', '100', '4', 'click', '--repeat', '2', '--delay', '100', '5', 'keyup', 'ctrl');

  // Control: the keys and the wheel turns reached the page.
  const arrived = await waitFor(async () => {
    const seen = await doc.eval('return { keys: ctrlKeys.length, wheels: ctrlWheels };');
    return seen.keys >= 6 && seen.wheels >= 5 && seen;
  }, { what: 'the keys and wheel turns in the page' });
  assert.ok(arrived);
  // The engine tells the window about keys the page left alone as it hands
  // them to the page; a round trip through the program's loop after the
  // page had them shows the window has dealt with them.
  await run.loopRoundTrip();
  assert.deepEqual(await measure(), before);
});
