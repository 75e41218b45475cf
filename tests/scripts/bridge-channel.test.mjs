// The page's bridge (shellkit/core/js/bridge.js) and the shell's channel
// (shellkit/core/js/channel.js) in Chromium, with a stand-in for the
// engine's primitives that records what the channel sends and answers as
// the native side would. In the program the channel runs in a script world
// of its own; here both share the page's, which is enough for what is
// tested: the meeting in either order, the text sent, and which call ids
// the channel passes on.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { launchChromium, REPO_ROOT } from '../harness/browser.mjs';

const source = (name) => readFileSync(path.join(REPO_ROOT, 'shellkit', 'core', 'js', name), 'utf8');
const BRIDGE = source('bridge.js');
// As shellkit/core/channel_script.cc composes it.
const CHANNEL = `(${source('channel.js')}\n)((function () {
  return {
    post: function (text) {
      window.posted.push(text);
      var id = Number(text.split("\\n")[2]);
      return Promise.resolve(JSON.stringify({ id: id, ok: true, value: "answer " + id }));
    },
    ready: function (href) { window.readyHrefs.push(href); }
  };
}\n)());\n`;
const KEY = 'ab'.repeat(24);

let browser;
let page;
before(async () => {
  browser = await launchChromium();
  page = await browser.newPage();
});
after(() => browser?.close());

// A new document, with a global object of its own.
const newDocument = () => page.goto('data:text/html,<p>bridge</p>');

async function freshPage(order) {
  await newDocument();
  await page.evaluate(() => { window.posted = []; window.readyHrefs = []; });
  for (const script of order) await page.evaluate(script);
  await page.evaluate((key) => { globalThis.__shellkitKey = key; globalThis.__shellkitForward(); }, KEY);
}

for (const [label, order] of [['bridge first', [BRIDGE, CHANNEL]], ['channel first', [CHANNEL, BRIDGE]]]) {
  test(`calls go through and are answered, ${label}`, async () => {
    await freshPage(order);
    const outcome = await page.evaluate(async () => {
      const answers = await Promise.all([
        __SHELL__.core.invoke('greet', { name: 'a' }),
        __SHELL__.core.invoke('greet', { name: 'b\nc' }),
      ]);
      return { answers, posted: window.posted, href: location.href };
    });
    assert.deepEqual(outcome.answers, ['answer 1', 'answer 2']);
    assert.deepEqual(outcome.posted, [
      `${KEY}\n${outcome.href}\n1\n{"cmd":"greet","args":{"name":"a"}}`,
      `${KEY}\n${outcome.href}\n2\n{"cmd":"greet","args":{"name":"b\\nc"}}`,
    ]);
  });
}

test('a later meeting gets no channel', async () => {
  await freshPage([BRIDGE, CHANNEL]);
  const outcome = await page.evaluate(async () => {
    const got = [];
    const port = new EventTarget();
    port.addEventListener('__shellkit_connected__', () => got.push('connected'));
    port.addEventListener('__shellkit_reply__', (e) => got.push(e.detail));
    document.dispatchEvent(new Event('__shellkit_channel__'));
    document.dispatchEvent(new FocusEvent('__shellkit_connect__', { relatedTarget: port }));
    port.dispatchEvent(new CustomEvent('__shellkit_call__', { detail: '5:{"cmd":"greet"}' }));
    await new Promise((resolve) => setTimeout(resolve, 100));
    return { got, posted: window.posted };
  });
  assert.deepEqual(outcome, { got: [], posted: [] });
});

// What the channel passes on of the calls handed to it: only ids written as
// the bridge writes them.
test('the channel takes only the decimal call ids the bridge writes', async () => {
  const cases = [
    ['1', true], ['7', true], ['10', true], ['9007199254740991', true],
    ['0', false], ['00', false], ['01', false], ['9007199254740992', false], ['99999999999999999', false],
    ['1e3', false], ['1E3', false], ['0x10', false], ['0b1', false], ['0o7', false],
    ['+5', false], ['-3', false], ['1.5', false], ['2.0', false], ['.5', false], ['1.', false],
    [' 5', false], ['5 ', false], ['1_000', false], ['١٢', false], ['Infinity', false], ['NaN', false], ['', false],
  ];
  // The channel alone, met by a port of the test's own.
  await newDocument();
  const passed = await page.evaluate(async ({ channel, key, ids }) => {
    window.posted = [];
    window.readyHrefs = [];
    const port = new EventTarget();
    (0, eval)(channel);
    document.dispatchEvent(new FocusEvent('__shellkit_connect__', { relatedTarget: port }));
    globalThis.__shellkitKey = key;
    globalThis.__shellkitForward();
    const result = {};
    for (const id of ids) {
      window.posted = [];
      port.dispatchEvent(new CustomEvent('__shellkit_call__', { detail: `${id}:{"cmd":"greet"}` }));
      result[id] = window.posted.length === 1 && window.posted[0].split('\n')[2] === id;
    }
    return result;
  }, { channel: CHANNEL, key: KEY, ids: cases.map(([id]) => id) });
  for (const [id, expected] of cases) assert.equal(passed[id], expected, `id ${JSON.stringify(id)}`);
});

// A stand-in whose answers wait until the test gives them: every post adds
// an answer function to window.held (answer(ok, value)).
const CHANNEL_HELD = `(${source('channel.js')}\n)((function () {
  return {
    post: function (text) {
      window.posted.push(text);
      var id = Number(text.split("\\n")[2]);
      return new Promise(function (resolve) {
        window.held.push(function (ok, value) {
          resolve(JSON.stringify(ok ? { id: id, ok: true, value: value === undefined ? null : value }
                                    : { id: id, ok: false, error: value }));
        });
      });
    },
    ready: function () {}
  };
}\n)());\n`;

async function heldPage() {
  await newDocument();
  await page.evaluate(() => { window.posted = []; window.held = []; window.readyHrefs = []; });
  for (const script of [BRIDGE, CHANNEL_HELD]) await page.evaluate(script);
  await page.evaluate((key) => { globalThis.__shellkitKey = key; globalThis.__shellkitForward(); }, KEY);
}

// At most 64 calls, and at most 32 MiB of them, wait for their answers at a
// time; the others are refused at once, and answers make room again.
test('calls on their way are capped in number and in size', async () => {
  const cases = [
    { what: 'small calls', count: 100, nameLength: 1, limit: /\b64 command calls\b/, most: 64 },
    { what: 'calls of 1 MiB', count: 40, nameLength: 1024 * 1024, limit: /\b32 MiB\b/, most: 32 },
  ];
  for (const c of cases) {
    await heldPage();
    const outcome = await page.evaluate(async ({ count, nameLength }) => {
      const name = 'x'.repeat(nameLength);
      const refusals = [];
      const calls = Array.from({ length: count }, () =>
        __SHELL__.core.invoke('greet', { name }).then(() => 'answered', (error) => { refusals.push(String(error)); return 'refused'; }));
      await new Promise((resolve) => setTimeout(resolve, 50));
      const posted = window.posted.length;
      const refusedAtOnce = refusals.length;
      for (const answer of window.held.splice(0)) answer(true, 'hi');
      const settled = await Promise.all(calls);
      const after = __SHELL__.core.invoke('greet', { name: 'after' });
      await new Promise((resolve) => setTimeout(resolve, 50));
      const postedAfter = window.posted.length - posted;
      for (const answer of window.held.splice(0)) answer(true, 'hi again');
      return { posted, refusedAtOnce, answered: settled.filter((s) => s === 'answered').length,
               refusals: [...new Set(refusals)], postedAfter, after: await after };
    }, { count: c.count, nameLength: c.nameLength });
    assert.ok(outcome.posted > 0 && outcome.posted <= c.most, `${c.what}: ${JSON.stringify(outcome)}`);
    assert.equal(outcome.posted + outcome.refusedAtOnce, c.count, `${c.what}: the rest are refused at once`);
    assert.equal(outcome.answered, outcome.posted, c.what);
    assert.equal(outcome.refusals.length, 1, c.what);
    assert.match(outcome.refusals[0], c.limit, c.what);
    assert.deepEqual([outcome.postedAfter, outcome.after], [1, 'hi again'], `${c.what}: room again after the answers`);
  }
});

// Events reach only handlers the native side agreed to, and only through the
// shell's own delivery naming this document's key.
test('events reach a handler only after the native side agreed, and only for this document\'s key', async () => {
  await heldPage();
  const heard = await page.evaluate(async (key) => {
    const heard = [];
    const deliver = (which) => globalThis.__shellkitDeliver(key, 'model-saved', JSON.stringify({ which }));
    const waiting = __SHELL__.event.listen('model-saved', (e) => heard.push('waiting ' + e.payload.which));
    const refused = __SHELL__.event.listen('model-saved', (e) => heard.push('refused ' + e.payload.which));
    refused.catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 20));
    deliver('while both wait');
    window.held[1](false, 'Command plugin:event|listen not allowed by ACL');
    await refused.catch(() => {});
    deliver('after the refusal');
    window.held[0](true);
    await waiting;
    deliver('after the consent');
    globalThis.__shellkitDeliver('cd'.repeat(24), 'model-saved', JSON.stringify({ which: 'another key' }));
    globalThis.__shellkitDeliver(undefined, 'model-saved', JSON.stringify({ which: 'no key' }));
    await new Promise((resolve) => setTimeout(resolve, 20));
    return heard;
  }, KEY);
  assert.deepEqual(heard, ['waiting after the consent']);
});

test('page code cannot hand events to the listeners itself', async () => {
  await heldPage();
  const outcome = await page.evaluate(() => typeof window.__SHELL_INTERNALS__.deliverEvent);
  assert.equal(outcome, 'undefined');
});
