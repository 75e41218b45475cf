// The shell's channel with WebView2's primitives (shellkit/win/js/webview2-post.js)
// and the window's keys script (shellkit/win/js/shell-keys.js) in Chromium,
// with a stand-in for `chrome.webview`: an EventTarget whose postMessage
// records the texts and whose "message" events carry what the native side
// posts. The stand-in is in place before the shell's scripts, as the
// engine's object is; the scripts are added at document creation, in the
// order the Windows backend adds them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, REPO_ROOT } from '../harness/browser.mjs';

const read = (...parts) => readFileSync(path.join(REPO_ROOT, ...parts), 'utf8');
const BRIDGE = read('shellkit', 'core', 'js', 'bridge.js');
// As shellkit/core/channel_script.cc composes it.
const CHANNEL = `(${read('shellkit', 'core', 'js', 'channel.js')}\n)((${read('shellkit', 'win', 'js', 'webview2-post.js')}\n)());\n`;
const KEYS = read('shellkit', 'win', 'js', 'shell-keys.js');
const KEY = 'cd'.repeat(24);

const STAND_IN = `(() => {
  const webview = new EventTarget();
  webview.posted = [];
  webview.postMessage = function (text) { webview.posted.push(text); };
  window.chrome = { webview };
  // What the native side does: post a text to the document.
  window.__nativePost = (text) => webview.dispatchEvent(new MessageEvent('message', { data: text }));
})();`;

let browser;
let context;
before(async () => {
  browser = await launchChromium();
});
after(() => browser?.close());

async function freshPage(body = '<p>page</p>') {
  await context?.close();
  context = await browser.newContext();
  const page = await context.newPage();
  await page.route('https://www.orvane.com/**', (route) =>
    route.fulfill({ contentType: 'text/html', body }));
  for (const script of [STAND_IN, CHANNEL, KEYS, BRIDGE]) await page.addInitScript(script);
  await page.goto('https://www.orvane.com/p/home');
  return page;
}

const posted = (page) => page.evaluate(() => chrome.webview.posted.slice());

test('calls wait for the key, then go out with it and the page address', async () => {
  const page = await freshPage();
  await page.evaluate(() => { window.pending = __SHELL__.core.invoke('greet', { name: 'a' }); });
  assert.deepEqual((await posted(page)).filter((text) => text.startsWith('call\n')), []);
  await page.evaluate((key) => __nativePost(`key\n${key}`), KEY);
  const calls = (await posted(page)).filter((text) => text.startsWith('call\n'));
  assert.deepEqual(calls, [
    `call\n${KEY}\nhttps://www.orvane.com/p/home\n1\n{"cmd":"greet","args":{"name":"a"}}`,
  ]);
  await page.evaluate(() => __nativePost('reply\n{"id":1,"ok":true,"value":"hello a"}'));
  assert.equal(await page.evaluate(() => window.pending), 'hello a');
});

test('the ready notice carries the document address', async () => {
  const page = await freshPage();
  assert.ok((await posted(page)).includes('ready\nhttps://www.orvane.com/p/home'));
});

test('replies find their calls by id, in any order', async () => {
  const page = await freshPage();
  await page.evaluate((key) => __nativePost(`key\n${key}`), KEY);
  const answers = await page.evaluate(async () => {
    const first = __SHELL__.core.invoke('greet', { name: 'one' });
    const second = __SHELL__.core.invoke('greet', { name: 'two' });
    await new Promise((resolve) => setTimeout(resolve, 0));
    __nativePost('reply\n{"id":2,"ok":true,"value":"second"}');
    __nativePost('reply\n{"id":1,"ok":false,"error":"refused"}');
    return Promise.all([first.catch((error) => `error: ${error}`), second]);
  });
  assert.deepEqual(answers, ['error: refused', 'second']);
});

test('page code never hears the key or the replies, and cannot steal the key through built-ins', async () => {
  const page = await freshPage(`<script>
    window.heard = [];
    chrome.webview.addEventListener('message', (event) => heard.push(event.data));
    window.addEventListener('message', (event) => heard.push('window: ' + event.data));
    const slice = String.prototype.slice;
    String.prototype.slice = function (...args) { heard.push('slice: ' + this); return slice.apply(this, args); };
    String.prototype.startsWith = function () { heard.push('startsWith: ' + this); return false; };
    JSON.parse = function (text) { heard.push('parse: ' + text); return {}; };
  </script>`);
  await page.evaluate((key) => {
    __nativePost(`key\n${key}`);
    __nativePost('reply\n{"id":9,"ok":true,"value":null}');
    __nativePost('hello page');
  }, KEY);
  const heard = await page.evaluate(() => window.heard);
  assert.deepEqual(heard, ['hello page']);
});

test('events posted for the document reach its agreed listeners only, and page code hears none', async () => {
  const page = await freshPage(`<script>
    window.heard = [];
    chrome.webview.addEventListener('message', (event) => heard.push(event.data));
  </script>`);
  await page.evaluate((key) => {
    __nativePost(`key\n${key}`);
    window.got = [];
    window.listening = __SHELL__.event.listen('model-saved', (event) => got.push(event.payload));
  }, KEY);
  // Before the native side agrees, an event reaches no handler.
  await page.evaluate((key) => __nativePost(`event\n${key}\nmodel-saved\n{"n":0}`), KEY);
  await page.evaluate(() => __nativePost('reply\n{"id":1,"ok":true,"value":1}'));
  await page.evaluate(() => window.listening);
  await page.evaluate((key) => {
    __nativePost(`event\n${key}\nmodel-saved\n{"n":1}`);
    __nativePost(`event\n${'ab'.repeat(24)}\nmodel-saved\n{"n":2}`);
    __nativePost('event\nmodel-saved\n{"n":3}');
  }, KEY);
  assert.deepEqual(await page.evaluate(() => window.got), [{ n: 1 }]);
  assert.deepEqual(await page.evaluate(() => window.heard), []);
  assert.equal(await page.evaluate(() => typeof window.__shellkitDeliver), 'undefined');
});

test('a frame gets no channel of its own', async () => {
  const page = await freshPage('<iframe src="/frame"></iframe>');
  await page.route('https://www.orvane.com/frame', (route) =>
    route.fulfill({ contentType: 'text/html', body: '<p>frame</p>' }));
  await page.reload();
  await page.waitForFunction(() => document.querySelector('iframe').contentDocument?.readyState === 'complete');
  const frameCalls = await page.evaluate(() =>
    document.querySelector('iframe').contentWindow.chrome.webview.posted);
  assert.deepEqual(frameCalls, []);
});

test('the window hears only the keys the page let through', async () => {
  const page = await freshPage(`<input id="field"><script>
    document.addEventListener('keydown', (event) => {
      if (event.key === 'F11' || (event.key === 'r' && event.ctrlKey && event.shiftKey)) event.preventDefault();
    });
  </script>`);
  await page.focus('#field');
  for (const key of ['F5', 'Control+r', 'Control+Shift+r', 'F11', 'Escape', 'a']) await page.keyboard.press(key);
  // Each key is reported from a timer after its dispatch, in key order: once
  // Escape's report is there, every earlier key has been decided.
  await page.waitForFunction(() => chrome.webview.posted.includes('shortcut\nEscape '));
  const shortcuts = (await posted(page)).filter((text) => text.startsWith('shortcut\n'));
  assert.deepEqual(shortcuts, ['shortcut\nF5 ', 'shortcut\nR c', 'shortcut\nEscape ']);
});
