// The file-input watcher of the WebKit backend (shellkit/gtk/js/file-input-watch.js)
// in Chromium, in every frame, with a stand-in for its message handler that
// records what the shell would hear. The shell narrows its chooser to what
// it heard, so only the page's own inputs, activated by the user, may be
// reported: a frame of another origin, or a click made by script without
// the user, must not choose the filter of the page's chooser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, html, REPO_ROOT } from '../harness/browser.mjs';

const WATCH = readFileSync(path.join(REPO_ROOT, 'shellkit', 'gtk', 'js', 'file-input-watch.js'), 'utf8');
const HANDLER_STAND_IN = `window.webkit = { messageHandlers: { shellkitFileInput: {
  postMessage(message) { (window.heard = window.heard || []).push(message); } } } };`;

const TOP = 'https://www.example.test/page.html';
const SAME_ORIGIN_FRAME = 'https://www.example.test/frame.html';
const OTHER_ORIGIN_FRAME = 'https://evil.example.net/frame.html';

const INPUT = (accept) => `<input id="pick" type="file" accept="${accept}" style="position:fixed;left:0;top:0;width:200px;height:40px">`;
const FIXTURES = {
  [TOP]: html(`${INPUT('image/png')}
    <button id="styled" style="position:fixed;left:0;top:60px;width:200px;height:40px">upload</button>
    <iframe id="same" src="${SAME_ORIGIN_FRAME}" style="position:fixed;left:0;top:120px;width:300px;height:100px;border:0"></iframe>
    <iframe id="other" src="${OTHER_ORIGIN_FRAME}" style="position:fixed;left:0;top:240px;width:300px;height:100px;border:0"></iframe>
    <script>
      document.getElementById('styled').onclick = () => document.getElementById('pick').click();
      // A click by the page's script, not in answer to the user: made while
      // the page loads, before the test's own evaluations (which count as
      // user activations) can run.
      window.ownClick = { activeBefore: navigator.userActivation.isActive, heardBefore: (window.heard || []).length };
      document.getElementById('pick').click();
      window.ownClick.heard = (window.heard || []).slice(window.ownClick.heardBefore);
    </script>`),
  [SAME_ORIGIN_FRAME]: html(INPUT('.step,.stp')),
  // Clicks its own input by script, over and over.
  [OTHER_ORIGIN_FRAME]: html(`${INPUT('.ssh,.pem,.kdbx')}
    <script>setInterval(() => document.getElementById('pick').click(), 100);</script>`),
};

let browser;
let context;
let page;
before(async () => {
  browser = await launchChromium();
  context = await browser.newContext();
  await context.route('**/*', (route) => {
    const body = FIXTURES[route.request().url()];
    return body === undefined ? route.abort() : route.fulfill({ body, contentType: 'text/html; charset=utf-8' });
  });
  await context.addInitScript(HANDLER_STAND_IN);
  await context.addInitScript(WATCH);
  page = await context.newPage();
  // No chooser is wanted here: the test only looks at what the shell hears.
  page.on('filechooser', () => {});
  await page.goto(TOP);
  await page.frameLocator('#other').locator('#pick').waitFor();
  await page.frameLocator('#same').locator('#pick').waitFor();
});
after(() => browser?.close());

const frame = (id) => page.frames().find((f) => f.url() === (id === 'same' ? SAME_ORIGIN_FRAME : OTHER_ORIGIN_FRAME));
const heardIn = (where) => where.evaluate(() => window.heard || []);
const clearHeard = () => Promise.all(page.frames().map((f) => f.evaluate(() => { window.heard = []; })));

test('a frame of another origin that clicks its input by script is never heard', async () => {
  await clearHeard();
  await page.waitForTimeout(600);
  assert.ok(await frame('other').evaluate(() => document.readyState === 'complete'));
  assert.deepEqual(await heardIn(frame('other')), []);
});

// A click of the user gives the page's script a moment in which its clicks
// count; this one comes before any.
test('a script click in the page without the user is not heard', async () => {
  await page.waitForFunction(() => window.ownClick && window.ownClick.heard);
  assert.deepEqual(await page.evaluate(() => window.ownClick), { activeBefore: false, heardBefore: 0, heard: [] });
});

test('a click the user makes in a frame of another origin is not heard either', async () => {
  await clearHeard();
  await page.mouse.click(100, 260);
  await page.waitForTimeout(200);
  assert.deepEqual(await heardIn(frame('other')), []);
});

test('the user\'s click on the page\'s input, or on its own button that clicks it, is heard once', async () => {
  for (const [label, at] of [['the input', [100, 20]], ['a styled button', [100, 80]]]) {
    await clearHeard();
    await page.mouse.click(...at);
    await page.waitForTimeout(200);
    assert.deepEqual(await heardIn(page.mainFrame()), [{ accept: 'image/png', multiple: false }], label);
  }
});

test('the user\'s click in a frame of the page\'s own origin is heard', async () => {
  await clearHeard();
  await page.mouse.click(100, 140);
  await page.waitForTimeout(200);
  assert.deepEqual(await heardIn(frame('same')), [{ accept: '.step,.stp', multiple: false }]);
});

test('a click whose default action the page cancels is taken back', async () => {
  await clearHeard();
  await page.evaluate(() => document.getElementById('pick').addEventListener('click', (e) => e.preventDefault(), { once: true }));
  await page.mouse.click(100, 20);
  await page.waitForTimeout(200);
  assert.deepEqual(await heardIn(page.mainFrame()), [{ accept: 'image/png', multiple: false }, { cancelled: true }]);
});
