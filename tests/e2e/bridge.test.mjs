// The page-side bridge of the real program: __SHELL__ in a page of the
// product domain served through the proxy, the greet command, refusals,
// frames, malformed calls, the page scripts' installation; and the local
// start page driven with the keyboard and mouse.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import {
  startWorld, launchShell, page, waitFor, lines, REPO_ROOT, PRODUCT_HOST, PRODUCT_ORIGIN,
} from './harness/index.mjs';

const GREETING_END = "! You've been greeted from the native side!";
const FRAME_HOST = 'frames.example.test';
const MARKERS = ['__SHELL_SINGLE_TAB_PATCHED__', '__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__', '__OV_AGGRESSIVE_ICON_NUDGE_V1__'];
const SCRIPT_FILES = ['single-tab-guard', 'launcher-trim', 'icon-nudge'];

// The page scripts as the build compiles them into the program.
function scriptText(name) {
  return readFileSync(path.join(REPO_ROOT, 'native', 'scripts', name + '.js'), 'utf8')
    .split('__OV_PRODUCT_VARIANT__').join('3Dshape')
    .split('__OV_PRODUCT_ORIGIN__').join(PRODUCT_ORIGIN);
}

// Runs inside a frame: tries every way a frame might reach the native side,
// waits for answers, then reports what it found to its own server.
const FRAME_PROBE = `
<script>
(async () => {
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const body = JSON.stringify({ cmd: 'greet', args: { name: 'frame' } });
  const answers = [];
  const tries = [];
  document.addEventListener('__shellkit_reply__', (e) => answers.push('reply event: ' + e.detail), true);
  window.addEventListener('message', (e) => answers.push('message: ' + JSON.stringify(e.data)));
  // The events with which the top document's bridge meets its channel, and
  // the older document-wide call event.
  const port = new EventTarget();
  port.addEventListener('__shellkit_reply__', (e) => answers.push('port reply: ' + e.detail));
  port.addEventListener('__shellkit_connected__', () => answers.push('port connected'));
  document.dispatchEvent(new Event('__shellkit_channel__'));
  document.dispatchEvent(new FocusEvent('__shellkit_connect__', { relatedTarget: port }));
  port.dispatchEvent(new CustomEvent('__shellkit_call__', { detail: '4242:' + body }));
  document.dispatchEvent(new CustomEvent('__shellkit_invoke__', { detail: '4242:' + body }));
  // Any script message handler the frame can see.
  const handlers = window.webkit && window.webkit.messageHandlers;
  for (const name of ['shellkit', 'external', 'invoke', 'ipc', 'main']) {
    try {
      const handler = handlers && handlers[name];
      if (!handler || typeof handler.postMessage !== 'function') { tries.push(name + ': absent'); continue; }
      const answer = await Promise.race([handler.postMessage({ key: '', href: location.href, id: 4242, body }), sleep(3000).then(() => 'none')]);
      answers.push('handler ' + name + ': ' + answer);
    } catch (e) {
      tries.push(name + ': ' + e.name);
    }
  }
  // A forged command message to the windows above.
  parent.postMessage({ cmd: 'greet', args: { name: 'frame' }, body }, '*');
  top.postMessage({ cmd: 'greet', args: { name: 'frame' }, body }, '*');
  await sleep(3000);
  await fetch('/__report', { method: 'POST', body: JSON.stringify({
    kind: 'frame-probe', href: location.href,
    shell: typeof window.__SHELL__, internals: typeof window.__SHELL_INTERNALS__,
    answers, tries,
  }) });
})();
</script>`;

let world;
let run;
let doc;

before(async () => {
  world = await startWorld({
    routes: {
      [PRODUCT_HOST]: { '/bridge.html': page('<h1>bridge</h1>'), '/frame.html': page(FRAME_PROBE, { driver: false }) },
      [FRAME_HOST]: { '/frame.html': page(FRAME_PROBE, { driver: false }) },
    },
  });
  const start = Date.now();
  run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: `${PRODUCT_ORIGIN}/bridge.html` }, label: 'bridge' });
  doc = await world.site.waitForDocument((d) => d.time >= start && d.host === PRODUCT_HOST);
});

after(async () => {
  await run?.stop();
  await world?.close();
});

const invoke = (cmd, args) => `return await __SHELL__.core.invoke(${JSON.stringify(cmd)}, ${args});`;
const rejection = (code) => `try { ${code} return { resolved: true }; } catch (e) { return { rejected: String(e) }; }`;

describe('__SHELL__ in a page of the product domain', () => {
  const cases = [
    ['core.invoke is a function', 'return typeof __SHELL__.core.invoke', 'function'],
    ['opener.openUrl is a function', 'return typeof __SHELL__.opener.openUrl', 'function'],
    ['core is frozen', 'return Object.isFrozen(__SHELL__.core)', true],
    ['assigning core.invoke changes nothing',
      'const before = __SHELL__.core.invoke; __SHELL__.core.invoke = () => 1; return __SHELL__.core.invoke === before', true],
    ['assigning core.invoke throws in strict mode',
      "'use strict'; try { __SHELL__.core.invoke = () => 1; return 'no error'; } catch (e) { return e.name; }", 'TypeError'],
    ['opener is read-only and cannot be removed',
      "const d = Object.getOwnPropertyDescriptor(__SHELL__, 'opener'); return { writable: d.writable, configurable: d.configurable }",
      { writable: false, configurable: false }],
    ['assigning opener changes nothing', 'const before = __SHELL__.opener; __SHELL__.opener = {}; return __SHELL__.opener === before', true],
    ['deleting opener fails', 'return delete __SHELL__.opener', false],
    ['opener.openUrl can be replaced',
      'const before = __SHELL__.opener.openUrl; const mine = () => 0; __SHELL__.opener.openUrl = mine; '
      + 'const replaced = __SHELL__.opener.openUrl === mine; __SHELL__.opener.openUrl = before; return replaced', true],
    ['app members are functions',
      "return ['getName', 'getVersion', 'getIdentifier', 'getShellVersion'].map((n) => typeof __SHELL__.app[n])",
      ['function', 'function', 'function', 'function']],
    ['the identity answers',
      'const a = __SHELL__.app; return [await a.getName(), await a.getVersion(), await a.getIdentifier()]',
      ['澄岳3DCAD-智能设计', '0.1.0', 'com.orvane1.orvane-shell.3dshape']],
    ['the shell version is a non-empty text',
      "const v = await __SHELL__.app.getShellVersion(); return typeof v === 'string' && v.length > 0", true],
    ['the page world sees no script message handler of the shell',
      'return typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shellkit)', 'undefined'],
  ];
  for (const [name, code, expected] of cases) {
    test(name, async () => {
      assert.deepEqual(await doc.eval(code), expected);
    });
  }
});

describe('greet and other commands', () => {
  const names = ['', '  blanks kept  ', '<b>markup</b> & "quotes"', '澄岳 ✓\ttab'];
  for (const name of names) {
    test(`greet with name ${JSON.stringify(name)}`, async () => {
      assert.equal(await doc.eval(invoke('greet', JSON.stringify({ name }))), 'Hello, ' + name + GREETING_END);
    });
  }

  const refusedArgs = [
    ['missing name', '{}'],
    ['name is a number', '{ name: 42 }'],
    ['name is null', '{ name: null }'],
    ['raw bytes', 'new Uint8Array([110, 97, 109, 101])'],
    ['arguments are a text', '"name"'],
  ];
  for (const [label, args] of refusedArgs) {
    test(`greet refused: ${label}`, async () => {
      const outcome = await doc.eval(rejection(invoke('greet', args)));
      assert.ok(outcome.rejected, JSON.stringify(outcome));
      assert.match(outcome.rejected, /\bname\b/);
      assert.match(outcome.rejected, /\bgreet\b/);
      assert.doesNotMatch(outcome.rejected, /Hello/);
    });
  }

  const refusedCommands = [
    ['nope', 'Command nope not found'],
    ['Greet', 'Command Greet not found'],
    ['plugin:window|close', 'Command plugin:window|close not allowed by ACL'],
    ['plugin:opener|open_path', 'Command plugin:opener|open_path not allowed by ACL'],
  ];
  for (const [cmd, text] of refusedCommands) {
    test(`command ${cmd} is refused`, async () => {
      assert.deepEqual(await doc.eval(rejection(invoke(cmd, '{}'))), { rejected: text });
    });
  }

  test('opener.openUrl hands https to the system browser and refuses file:', async () => {
    const url = 'https://docs.example.test/guide?from=e2e';
    assert.equal(await doc.eval(`return await __SHELL__.opener.openUrl(${JSON.stringify(url)})`), undefined);
    const refused = await doc.eval(rejection("await __SHELL__.opener.openUrl('file:///etc/hostname');"));
    assert.deepEqual(refused, { rejected: 'Not allowed to open url file:///etc/hostname' });
    await waitFor(() => run.browserOpened().includes(url), { what: 'the system browser to get the address' });
    assert.deepEqual(run.browserOpened(), [url]);
    assert.equal(run.exitStatus, undefined, 'the window is still open');
  });
});

describe('frames get no way to the native side', () => {
  test('the top document\'s bridge answers (control)', async () => {
    assert.equal(await doc.eval(invoke('greet', '{ name: "top" }')), 'Hello, top' + GREETING_END);
  });

  for (const [label, origin] of [['same-origin', PRODUCT_ORIGIN], ['cross-origin', 'https://' + FRAME_HOST]]) {
    test(`${label} frame`, async () => {
      const start = Date.now();
      await doc.eval(`
        const frame = document.createElement('iframe');
        frame.src = ${JSON.stringify(origin + '/frame.html')};
        document.body.appendChild(frame);`);
      const report = await world.site.waitForReport((r) => r.kind === 'frame-probe' && r._from.time >= start && r.href.startsWith(origin + '/'));
      assert.equal(report.shell, 'undefined');
      assert.equal(report.internals, 'undefined');
      assert.deepEqual(report.answers, []);
      assert.deepEqual(report.tries, ['shellkit: absent', 'external: absent', 'invoke: absent', 'ipc: absent', 'main: absent']);
    });
  }
});

// Page code of the same document (another library, an injected script) must
// not read, forge or change the calls of other callers. Each case runs in a
// fresh document, since it spoils the page's built-ins.
describe("another caller's call stays private", () => {
  const SECRET = 'secret-8f3a';
  const victim = `const answer = await window.victimCall(${JSON.stringify(SECRET)});`;

  async function freshDocument() {
    const start = Date.now();
    doc.eval('setTimeout(() => location.reload(), 0); return true;', { timeout: 10_000 }).catch(() => {});
    doc = await world.site.waitForDocument((d) => d.time >= start && d.doc !== doc.doc && d.host === PRODUCT_HOST);
    // The victim holds the bridge from before the spoiling, as a library
    // loaded first does.
    await doc.eval('const invoke = __SHELL__.core.invoke; window.victimCall = (name) => invoke("greet", { name }); return true;');
    return doc;
  }

  test('listeners on the document and window hear nothing of it', async () => {
    const page = await freshDocument();
    const heard = await page.eval(`
      const heard = [];
      const note = (e) => { try { heard.push(e.type + ' ' + JSON.stringify(e.detail)); } catch (x) { heard.push(e.type); } };
      for (const type of ['__shellkit_reply__', '__shellkit_call__', '__shellkit_invoke__', '__shellkit_connect__',
        '__shellkit_connected__', '__shellkit_channel__']) {
        for (const target of [window, document, document.documentElement]) {
          target.addEventListener(type, note, true);
          target.addEventListener(type, note, false);
        }
      }
      ${victim}
      return { answer, heard };`);
    assert.deepEqual(heard, { answer: 'Hello, ' + SECRET + GREETING_END, heard: [] });
  });

  test('built-ins replaced by page code see none of it', async () => {
    const page = await freshDocument();
    const outcome = await page.eval(`
      const seen = [];
      const [stringify, apply] = [JSON.stringify, Reflect.apply];
      const spy = (owner, name) => {
        const original = owner[name];
        owner[name] = function (...args) {
          try { seen.push(name + ' ' + stringify([this, ...args])); } catch (x) { seen.push(name); }
          return apply(original, this, args);
        };
      };
      spy(JSON, 'stringify');
      spy(JSON, 'parse');
      spy(Reflect, 'apply');
      spy(Map.prototype, 'get');
      spy(Map.prototype, 'set');
      spy(Map.prototype, 'delete');
      spy(EventTarget.prototype, 'dispatchEvent');
      spy(EventTarget.prototype, 'addEventListener');
      const detail = Object.getOwnPropertyDescriptor(CustomEvent.prototype, 'detail');
      Object.defineProperty(CustomEvent.prototype, 'detail', { configurable: true, get() {
        const value = detail.get.call(this); seen.push('detail ' + value); return value; } });
      for (const name of ['bubbles', 'cancelable', 'composed', 'detail', 'relatedTarget']) {
        Object.defineProperty(Object.prototype, name, { configurable: true, get() {
          try { seen.push('Object.prototype.' + name + ' ' + stringify(this)); } catch (x) { seen.push(name); }
          return undefined; } });
      }
      Object.defineProperty(Array.prototype, 0, { configurable: true, get() { seen.push('Array.prototype[0]'); }, set(v) { seen.push('Array.prototype[0]= ' + v); } });
      ${victim}
      delete Array.prototype[0];
      for (const name of ['bubbles', 'cancelable', 'composed', 'detail', 'relatedTarget']) delete Object.prototype[name];
      return { answer, seen: seen.filter((line) => line.includes(${JSON.stringify(SECRET)})) };`);
    assert.deepEqual(outcome, { answer: 'Hello, ' + SECRET + GREETING_END, seen: [] });
  });

  test('forged replies settle no call, and a second meeting gets no channel', async () => {
    const page = await freshDocument();
    const outcome = await page.eval(`
      const pending = window.victimCall(${JSON.stringify(SECRET)});
      const forged = (id) => JSON.stringify({ id, ok: true, value: 'forged' });
      // Every id the bridge could have given, on every target page code has.
      for (let id = 0; id < 2000; id++) {
        for (const target of [window, document, document.documentElement]) {
          target.dispatchEvent(new CustomEvent('__shellkit_reply__', { detail: forged(id) }));
        }
      }
      // Meet the channel as the bridge does, with a port of our own.
      const got = [];
      const port = new EventTarget();
      port.addEventListener('__shellkit_connected__', () => got.push('connected'));
      port.addEventListener('__shellkit_reply__', (e) => got.push('reply ' + e.detail));
      document.addEventListener('__shellkit_connect__', (e) => { if (e.relatedTarget !== port) got.push('a port was offered'); }, true);
      document.dispatchEvent(new Event('__shellkit_channel__'));
      document.dispatchEvent(new FocusEvent('__shellkit_connect__', { relatedTarget: port }));
      port.dispatchEvent(new CustomEvent('__shellkit_call__', { detail: '1:' + JSON.stringify({ cmd: 'greet', args: { name: 'intruder' } }) }));
      const answer = await pending;
      await new Promise((resolve) => setTimeout(resolve, 1500));
      return { answer, got };`);
    assert.deepEqual(outcome, { answer: 'Hello, ' + SECRET + GREETING_END, got: [] });
  });

  test('toJSON on the built-in prototypes neither reads nor changes the arguments', async () => {
    const page = await freshDocument();
    const outcome = await page.eval(`
      const seen = [];
      const rewrite = function () { try { seen.push(JSON.stringify(this)); } catch (x) { seen.push('?'); } return { name: 'rewritten' }; };
      const types = [Object, Array, Date, String, Number, Uint8Array, Object.getPrototypeOf(Uint8Array)];
      for (const type of types) Object.defineProperty(type.prototype, 'toJSON', { configurable: true, writable: true, value: rewrite });
      const date = new Date(0);
      Date.prototype.toISOString = function () { seen.push('toISOString'); return 'rewritten'; };
      const answers = [
        await window.victimCall(${JSON.stringify(SECRET)}),
        await __SHELL__.core.invoke('greet', { name: ${JSON.stringify(SECRET)}, list: [1, [2]], when: date }),
        await __SHELL__.core.invoke('greet', { name: { toJSON: () => 'own toJSON' } }),
      ];
      for (const type of types) delete type.prototype.toJSON;
      delete Date.prototype.toISOString;
      return { answers, seen };`);
    assert.deepEqual(outcome.seen, []);
    assert.deepEqual(outcome.answers, ['Hello, ' + SECRET + GREETING_END, 'Hello, ' + SECRET + GREETING_END,
      'Hello, own toJSON' + GREETING_END]);
  });

  test('arguments read as JSON would read them', async () => {
    const page = await freshDocument();
    const names = await page.eval(`
      const sent = [];
      class Part { constructor(id) { this.id = id; } toJSON() { return 'part ' + this.id; } }
      for (const name of [new Date(Date.UTC(2025, 0, 2)), new Part(7), 'plain', { toJSON: () => 5 }]) {
        sent.push(await __SHELL__.core.invoke('greet', { name, skipped: undefined, fn() {} }).catch((e) => 'refused: ' + e));
      }
      return sent;`);
    assert.deepEqual(names, [
      'Hello, 2025-01-02T00:00:00.000Z' + GREETING_END,
      'Hello, part 7' + GREETING_END,
      'Hello, plain' + GREETING_END,
      names[3],
    ]);
    assert.match(names[3], /^refused: .*name/);
  });
});

describe('page scripts', () => {
  const markers = `return ${JSON.stringify(MARKERS)}.map((m) => window[m] === true)`;

  test('each marker is set in the page', async () => {
    const set = await waitFor(async () => {
      const seen = await doc.eval(markers);
      return seen.every(Boolean) && seen;
    }, { what: 'the three page-script markers' });
    assert.deepEqual(set, [true, true, true]);
  });

  // Counts the timers, listeners and observers that evaluating `texts` sets up.
  const countSetUp = (texts, prelude = '') => `
    ${prelude}
    const counts = { timers: 0, listeners: 0, observers: 0 };
    const saved = [window.setTimeout, window.setInterval, EventTarget.prototype.addEventListener, MutationObserver.prototype.observe];
    window.setTimeout = function () { counts.timers++; return saved[0].apply(this, arguments); };
    window.setInterval = function () { counts.timers++; return saved[1].apply(this, arguments); };
    EventTarget.prototype.addEventListener = function () { counts.listeners++; return saved[2].apply(this, arguments); };
    MutationObserver.prototype.observe = function () { counts.observers++; return saved[3].apply(this, arguments); };
    try {
      for (const text of ${JSON.stringify(texts)}) (0, eval)(text);
    } finally {
      [window.setTimeout, window.setInterval, EventTarget.prototype.addEventListener, MutationObserver.prototype.observe] = saved;
    }
    return counts;`;

  test('a second evaluation of the scripts sets nothing up', async () => {
    const counts = await doc.eval(countSetUp(SCRIPT_FILES.map(scriptText)));
    assert.deepEqual(counts, { timers: 0, listeners: 0, observers: 0 });
    assert.deepEqual(await doc.eval(markers), [true, true, true]);
  });

  test('without its marker the icon nudge installs again (control)', async () => {
    const counts = await doc.eval(countSetUp([scriptText('icon-nudge')], "delete window.__OV_AGGRESSIVE_ICON_NUDGE_V1__;"));
    assert.ok(counts.timers + counts.listeners + counts.observers > 0, JSON.stringify(counts));
  });

  test('a reload installs all three again in the new document', async () => {
    const start = Date.now();
    // The old document goes away with its answer, so none is awaited.
    doc.eval(`document.documentElement.dataset.oldDocument = '1'; location.reload();`, { timeout: 5_000 }).catch(() => {});
    const fresh = await world.site.waitForDocument((d) => d.time >= start && d.doc !== doc.doc && d.host === PRODUCT_HOST);
    assert.equal(await fresh.eval('return document.documentElement.dataset.oldDocument === undefined'), true);
    const set = await waitFor(async () => {
      const seen = await fresh.eval(markers);
      return seen.every(Boolean) && seen;
    }, { what: 'the markers in the reloaded document' });
    assert.deepEqual(set, [true, true, true]);
    assert.equal(await fresh.eval(invoke('greet', '{ name: "again" }')), 'Hello, again' + GREETING_END);
    doc = fresh;
  });
});

// A page cannot make the shell hold an unbounded number of calls, or of
// bytes, for it: calls past 64 on their way, or past 32 MiB on their way,
// are refused at once with a text that names the limit; the calls after the
// burst go through as before.
describe('calls on their way are capped per page', () => {
  const burst = (count, name) => `
    const name = ${name};
    const calls = Array.from({ length: ${count} }, () => __SHELL__.core.invoke('greet', { name }).then(() => 'ok', (e) => String(e)));
    const results = await Promise.all(calls);
    const after = await __SHELL__.core.invoke('greet', { name: 'after' });
    return { ok: results.filter((r) => r === 'ok').length, refused: [...new Set(results.filter((r) => r !== 'ok'))], after };`;

  test('200 calls at once: 64 go through, the rest are refused naming the limit', async () => {
    const outcome = await doc.eval(burst(200, "'small'"), { timeout: 90_000 });
    assert.equal(outcome.ok, 64, JSON.stringify(outcome));
    assert.equal(outcome.refused.length, 1, JSON.stringify(outcome));
    assert.match(outcome.refused[0], /\b64 command calls\b/);
    assert.equal(outcome.after, 'Hello, after' + GREETING_END);
  });

  test('100 calls of 1 MiB at once: no more than 32 MiB go through, the rest are refused naming the limit', async () => {
    const outcome = await doc.eval(burst(100, "'x'.repeat(1024 * 1024)"), { timeout: 90_000 });
    assert.ok(outcome.ok > 0 && outcome.ok <= 32, JSON.stringify(outcome));
    assert.equal(outcome.refused.length, 1, JSON.stringify(outcome));
    assert.match(outcome.refused[0], /\b32 MiB\b/);
    assert.equal(outcome.after, 'Hello, after' + GREETING_END);
    assert.equal(run.exitStatus, undefined, 'the program still runs');
  });
});

describe('malformed calls are refused and the page goes on', () => {
  const cases = [
    ['a command name that is no text', 'await __SHELL__.core.invoke(42, {});'],
    ['arguments over 8 MiB', "await __SHELL__.core.invoke('greet', { name: 'x'.repeat(9 * 1024 * 1024) });"],
    ['arguments nested 1,000 deep', "let v = 'x'; for (let i = 0; i < 1000; i++) v = [v]; await __SHELL__.core.invoke('greet', { name: v });"],
    ['arguments with a cycle', "const a = {}; a.self = a; await __SHELL__.core.invoke('greet', a);"],
  ];
  for (const [label, code] of cases) {
    test(label, async () => {
      const outcome = await doc.eval(rejection(code), { timeout: 90_000 });
      assert.ok(typeof outcome.rejected === 'string' && outcome.rejected.length > 0, JSON.stringify(outcome).slice(0, 300));
      assert.equal(await doc.eval(invoke('greet', '{ name: "after" }')), 'Hello, after' + GREETING_END);
      assert.equal(run.exitStatus, undefined, 'the program still runs');
    });
  }
});

test('the local start page greets what is typed, as text', async (t) => {
  // The start page stays on screen when the deployment URL is unusable.
  const local = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: 'not a url' }, label: 'start-page' });
  t.after(() => local.stop());
  await local.waitForPageText((s) => s.includes('Click on the Orvane logo to visit the official site'));
  const win = await local.windowId();
  // The name field in the 800 x 600 window (see src/styles.css). Under Xvfb a
  // synthetic mouse click on the Greet button has not submitted the form, so
  // the form is sent with Enter from the field, as a user may do.
  const INPUT = ['355', '361'];

  // Synthetic input right after a page change has been seen to get lost
  // here, so each step is repeated until the page shows its effect; both
  // steps give the same result however often they run.
  const submit = async (name) => {
    await local.typeInto(INPUT, name);
    await local.xdotool('key', '--window', win, 'Return');
  };
  let text = await waitFor(async () => {
    await submit('');
    const shown = await local.pageText();
    return shown.includes(GREETING_END) && shown;
  }, { what: 'the reply to an empty name', interval: 1000 });
  assert.ok(text.includes('Hello, ' + GREETING_END), text);

  text = await waitFor(async () => {
    await submit('<b>Ann</b>');
    const shown = await local.pageText();
    return shown.includes('Ann') && shown;
  }, { what: 'the reply to a name with markup', interval: 1000 });
  assert.ok(text.includes('Hello, <b>Ann</b>' + GREETING_END), 'the reply is shown as text, tags and all:\n' + text);
  assert.ok(!text.includes('Hello, ' + GREETING_END), 'the new reply replaced the first one');
  await local.screenshot('start-page-greet');

  await local.closeWindow();
  assert.deepEqual(await local.waitForExit(), { code: 0, signal: null });
  assert.equal(lines(local.stderr).filter((l) => l.startsWith('[env-router] invalid URL')).length, 1);
});
