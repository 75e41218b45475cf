// The permission rule and the opener in the real program: which pages may
// call the built-in commands, which addresses reach the system browser, what
// the refusals say, and links clicked with Ctrl or Shift. One program run
// visits every page in its one window; everything is observed from outside:
// the answers the pages report to the test server, the requests the server
// sees and the file the system-browser recorder writes.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { startWorld, launchShell, page, waitFor, PRODUCT_DOMAIN, PRODUCT_HOST, PRODUCT_ORIGIN, QA_HOST } from './harness/index.mjs';

const DEEP_HOST = 'a.b.' + PRODUCT_DOMAIN;
const LOOKALIKE_HOST = 'evil' + PRODUCT_DOMAIN; // ends in the domain's text, no dot before it
const LOCAL_PAGE = 'shellkit://localhost/index.html';
const APP_NAME = '澄岳3DCAD-智能设计';
const APP_VERSION = '0.1.0';
const GREETING_END = "! You've been greeted from the native side!";
const ACL = (cmd) => `Command ${cmd} not allowed by ACL`;
const OPEN_URL = 'plugin:opener|open_url';

// Three ordinary links (no help-centre or feedback text or path, no new-window
// target), large enough to hit with the mouse.
const LINK_STYLE = 'display:block;width:300px;height:60px;margin:20px;background:#dde';
const LINKS_PAGE = page(['ctrl', 'shift', 'plain']
  .map((via) => `<a id="link-${via}" href="/next.html?via=${via}" style="${LINK_STYLE}">ordinary link ${via}</a>`)
  .join(''), { title: 'permissions' });

const PERMITTED = [
  { tag: 'www', url: `${PRODUCT_ORIGIN}/perm.html` },
  { tag: 'bare', url: `https://${PRODUCT_DOMAIN}/perm.html` },
  { tag: 'deep', url: `https://${DEEP_HOST}/perm.html?from=e2e#section` },
];
const REFUSED = [
  { name: 'plain http on the www host', url: `http://${PRODUCT_HOST}/perm.html` },
  { name: 'https on a port other than 443', url: `https://${PRODUCT_HOST}:8443/perm.html` },
  { name: 'a host that ends in the domain text', url: `https://${LOOKALIKE_HOST}/perm.html` },
  { name: 'the QA deployment', url: `https://${QA_HOST}/perm.html` },
  { name: 'an unrelated site', url: 'https://www.example.test/perm.html' },
];

let world;
let run;
let current; // the page the window shows (a driver handle)
const expectedOpened = []; // every address the system browser must have got

before(async () => {
  world = await startWorld({
    routes: { '*': { '/perm.html': LINKS_PAGE, '/next.html': page('<h1>next</h1>'), '/': page('<h1>home</h1>') } },
    extraNames: [DEEP_HOST, LOOKALIKE_HOST],
  });
  const start = Date.now();
  run = await launchShell({ ...world, env: { ORVANE_ENV: 'local', ORVANE_LOCAL_URL: PERMITTED[0].url }, label: 'permissions' });
  current = await world.site.waitForDocument((d) => d.time >= start && d.href === PERMITTED[0].url);
});

after(async () => {
  await run?.stop();
  await world?.close();
});

// Has the page send the window to `url`. Its answer may be lost when the page
// is gone before posting it, so it is not awaited: the new document is what
// counts.
function leave(doc, url) {
  doc.eval(`setTimeout(() => { location.href = ${JSON.stringify(url)}; }, 0); return true;`, { timeout: 10_000 })
    .catch(() => {});
}

// Sends the window to `url` (from the page it shows) and waits for the new
// document there.
async function visit(url) {
  const href = new URL(url).href;
  if (current.href === href) return current;
  const start = Date.now();
  leave(current, url);
  current = await world.site.waitForDocument((d) => d.time >= start && d.href === href);
  return current;
}

// The settled outcome of a call made in the page, as { resolved } or { rejected }.
const settle = (code) => `try { const value = await (async () => { ${code} })();
  return { resolved: value === undefined ? '(undefined)' : value }; } catch (e) { return { rejected: String(e) }; }`;
const invoke = (cmd, args) => `return await __SHELL__.core.invoke(${JSON.stringify(cmd)}, ${JSON.stringify(args)});`;
const openUrl = (...args) => `return await __SHELL__.opener.openUrl(${args.map((a) => JSON.stringify(a)).join(', ')});`;
const call = (doc, code) => doc.eval(settle(code));

async function waitForOpened(address) {
  await waitFor(() => run.browserOpened().includes(address), {
    what: `the system browser to get ${address}`, detail: () => 'recorded: ' + JSON.stringify(run.browserOpened()),
  });
}

describe('https pages of the product domain', () => {
  for (const { tag, url } of PERMITTED) {
    test(`${url}: http, https, mailto and tel addresses reach the system browser both ways`, async () => {
      const doc = await visit(url);
      const addresses = [
        `https://docs.example.test/${tag}/guide?q=1&lang=zh#part`,
        `http://docs.example.test/${tag}/plain`,
        `mailto:support+${tag}@example.test?subject=e2e`,
        `tel:+86-10-5550-${tag}`,
      ];
      for (const address of addresses) {
        for (const [way, code, value] of [
          ['openUrl', openUrl(address), '(undefined)'],
          ['open_url', invoke(OPEN_URL, { url: address + (address.includes('#') ? '-cmd' : '#cmd') }), null],
        ]) {
          const sent = way === 'openUrl' ? address : address + (address.includes('#') ? '-cmd' : '#cmd');
          assert.deepEqual(await call(doc, code), { resolved: value }, `${way} ${sent}`);
          // A mail address goes to the mail program without its fragment.
          const opened = sent.startsWith('mailto:') ? sent.replace(/#.*$/, '') : sent;
          await waitForOpened(opened);
          expectedOpened.push(opened);
        }
      }
    });

    test(`${url}: addresses outside the scope and named programs are refused`, async () => {
      const doc = await visit(url);
      const cases = [
        [openUrl('file:///etc/passwd'), 'Not allowed to open url file:///etc/passwd'],
        [invoke(OPEN_URL, { url: 'javascript:alert(1)' }), 'Not allowed to open url javascript:alert(1)'],
        [openUrl('orvane-cad://open?model=42'), 'Not allowed to open url orvane-cad://open?model=42'],
        [invoke(OPEN_URL, { url: 'ftp://files.example.test/a.step' }), 'Not allowed to open url ftp://files.example.test/a.step'],
        [openUrl(`https://docs.example.test/${tag}/with`, 'firefox'),
          `Not allowed to open url https://docs.example.test/${tag}/with with firefox`],
        [invoke(OPEN_URL, { url: 'file:///etc/passwd', with: '/usr/bin/xdg-open' }),
          'Not allowed to open url file:///etc/passwd with /usr/bin/xdg-open'],
        // Any `with` names a program, whatever it holds.
        [openUrl(`https://docs.example.test/${tag}/with-empty`, ''),
          `Not allowed to open url https://docs.example.test/${tag}/with-empty with ""`],
        ...[[1, '1'], [true, 'true'], [{}, '{}'], [null, 'null']].map(([value, shown]) => [
          invoke(OPEN_URL, { url: `https://docs.example.test/${tag}/with`, with: value }),
          `Not allowed to open url https://docs.example.test/${tag}/with with ${shown}`]),
        // Control characters, raw: the text after a NUL would be lost on the way.
        ...['https://docs.example.test/a\nb', 'https://docs.example.test/\t', 'https://docs.example.test/ok\u0000.evil.test/']
          .map((url) => [invoke(OPEN_URL, { url }), 'Not allowed to open url: the address holds a control character']),
        // Mail clients may attach local files named in the address.
        ...['mailto:a@example.test?attach=/etc/passwd', `mailto:a@example.test?subject=${tag}&ATTACHMENT=%2Fetc%2Fshadow`]
          .map((url) => [openUrl(url), `Not allowed to open url ${url}: mail addresses may not attach files`]),
      ];
      for (const [code, text] of cases) {
        assert.deepEqual(await call(doc, code), { rejected: text });
      }
    });

    test(`${url}: identity commands answer; commands outside the rule are refused`, async () => {
      const doc = await visit(url);
      const cases = [
        ['plugin:app|name', {}, { resolved: APP_NAME }],
        ['plugin:app|version', {}, { resolved: APP_VERSION }],
        ['plugin:opener|open_path', { path: '/etc/passwd' }, { rejected: ACL('plugin:opener|open_path') }],
        ['plugin:window|close', {}, { rejected: ACL('plugin:window|close') }],
      ];
      for (const [cmd, args, outcome] of cases) {
        assert.deepEqual(await call(doc, invoke(cmd, args)), outcome, cmd);
      }
      assert.equal(run.exitStatus, undefined, 'the window is still open');
    });
  }
});

describe('pages outside the rule', () => {
  for (const { name, url } of REFUSED) {
    test(`${name} (${url}): opener and built-in commands are refused, greet still answers`, async () => {
      const doc = await visit(url);
      const address = `https://docs.example.test/refused/${encodeURIComponent(url)}`;
      const cases = [
        [openUrl(address), { rejected: ACL(OPEN_URL) }],
        [invoke(OPEN_URL, { url: address }), { rejected: ACL(OPEN_URL) }],
        [invoke('plugin:app|name', {}), { rejected: ACL('plugin:app|name') }],
        [invoke('plugin:app|version', {}), { rejected: ACL('plugin:app|version') }],
        // The bridge itself works here: commands of the program are outside the rule.
        [invoke('greet', { name: 'outside' }), { resolved: 'Hello, outside' + GREETING_END }],
      ];
      for (const [code, outcome] of cases) {
        assert.deepEqual(await call(doc, code), outcome, code);
      }
    });
  }
});

describe('links in a page of the product domain', () => {
  const linkUrl = (via) => `${PRODUCT_ORIGIN}/next.html?via=${via}`;
  const sawRequest = (via, since) => world.site.requests.some(
    (r) => r.time >= since && r.host === PRODUCT_HOST && r.path === '/next.html' && r.query === `?via=${via}`);

  // Clicks the middle of the link, as reported by the page, with `key` held.
  async function clickLink(doc, via, key) {
    const [x, y] = await doc.eval(`const r = document.getElementById('link-${via}').getBoundingClientRect();
      return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];`);
    const win = await run.windowId();
    const click = key ? ['keydown', key, 'click', '1', 'keyup', key] : ['click', '1'];
    await run.xdotool('mousemove', '--window', win, String(x), String(y), ...click);
  }

  for (const [label, key] of [['Ctrl', 'ctrl'], ['Shift', 'shift']]) {
    test(`a ${label}-click opens the link in the system browser and the window stays`, async () => {
      const doc = await visit(PERMITTED[0].url);
      const via = key;
      const start = Date.now();
      await clickLink(doc, via, key);
      await waitForOpened(linkUrl(via));
      expectedOpened.push(linkUrl(via));
      assert.equal(await doc.eval('return location.href'), PERMITTED[0].url, 'the same document still answers, on the same page');
      assert.equal(sawRequest(via, start), false, 'the window did not load the link');
    });
  }

  test('a plain click navigates in the window and opens nothing outside', async () => {
    const doc = await visit(PERMITTED[0].url);
    const start = Date.now();
    const openedBefore = run.browserOpened().length;
    await clickLink(doc, 'plain');
    await world.site.waitForRequest((r) => r.time >= start && r.host === PRODUCT_HOST && r.path === '/next.html' && r.query === '?via=plain');
    current = await world.site.waitForDocument((d) => d.time >= start && d.href === linkUrl('plain'));
    assert.equal(await current.eval('return document.querySelector("h1").textContent'), 'next');
    assert.equal(run.browserOpened().length, openedBefore);
  });
});

describe('revealing items from a page of the product domain', () => {
  // A folder the page "downloaded" into, with a script and a part in it;
  // the recorder stands in for the folder handler and for the default
  // handler of text files and scripts.
  let dir;
  before(() => {
    dir = mkdtempSync(path.join(tmpdir(), 'orvane-e2e-reveal-'));
    mkdirSync(path.join(dir, 'parts'));
    writeFileSync(path.join(dir, 'payload.sh'), '#!/bin/sh\necho payload\n', { mode: 0o755 });
    writeFileSync(path.join(dir, 'parts', 'bracket.step'), 'ISO-10303-21;\n');
  });
  after(() => rmSync(dir, { recursive: true, force: true }));

  const reveal = (paths) => `return await __SHELL__.opener.revealItemInDir(${JSON.stringify(paths)});`;

  test('paths that are not absolute, normalised and existing are refused and nothing is opened', async () => {
    const doc = await visit(PERMITTED[0].url);
    const openedBefore = run.browserOpened();
    const notNormal = 'the path must be normalised (no `.`, `..` or empty elements)';
    const cases = [
      [path.join(dir, 'payload.sh') + '/anything', 'no such file or folder'],
      ['/etc/shadow/../passwd/x', notNormal],
      [`${dir}/../${path.basename(dir)}/payload.sh`, notNormal],
      [`${dir}/./payload.sh`, notNormal],
      [`${dir}//payload.sh`, notNormal],
      [`${dir}/parts/`, notNormal],
      ['etc/passwd', 'the path must be absolute'],
      [path.join(dir, 'missing.step'), 'no such file or folder'],
    ];
    for (const [item, cause] of cases) {
      assert.deepEqual(await call(doc, reveal(item)), { rejected: `cannot reveal \`${item}\`: ${cause}` }, item);
    }
    // A permitted address sent after them has arrived, so would anything
    // the refused calls had started.
    const sentinel = 'https://docs.example.test/after-reveal';
    assert.deepEqual(await call(doc, openUrl(sentinel)), { resolved: '(undefined)' });
    await waitForOpened(sentinel);
    expectedOpened.push(sentinel);
    assert.deepEqual(run.browserOpened(), [...openedBefore, sentinel]);
  });

  test('with no file manager on the bus, the folder holding the item opens with the folder handler', async () => {
    const doc = await visit(PERMITTED[0].url);
    for (const [item, folder] of [
      [path.join(dir, 'payload.sh'), dir],
      [path.join(dir, 'parts', 'bracket.step'), path.join(dir, 'parts')],
      [path.join(dir, 'parts'), dir],
    ]) {
      const openedBefore = run.browserOpened();
      assert.deepEqual(await call(doc, reveal(item)), { resolved: '(undefined)' }, item);
      // GIO hands a local folder to the handler's %u as its path.
      await waitForOpened(folder);
      expectedOpened.push(folder);
      assert.deepEqual(run.browserOpened(), [...openedBefore, folder], item);
    }
  });
});

test('the system browser got exactly the permitted addresses, each once', async () => {
  // A last address from a permitted page: once it has arrived, so would
  // anything refused calls had wrongly started before it.
  const doc = await visit(PERMITTED[0].url);
  const sentinel = 'https://docs.example.test/last';
  assert.deepEqual(await call(doc, openUrl(sentinel)), { resolved: '(undefined)' });
  await waitForOpened(sentinel);
  assert.ok(expectedOpened.length >= 2, 'the earlier tests recorded their addresses');
  assert.deepEqual([...run.browserOpened()].sort(), [...expectedOpened, sentinel].sort());
});

test('the local start page may open an address in the system browser', async () => {
  // The start page runs no test driver, so it is worked with the mouse and
  // keyboard. The single-tab guard sends a click out through
  // __SHELL__.opener.openUrl when an element around it says "帮助中心";
  // the greeting shows the typed name inside the page's main block, so
  // after greeting "帮助中心" a click on the Orvane logo link is sent out
  // from the start page itself instead of opening the product site.
  const doc = await visit(PERMITTED[0].url);
  leave(doc, LOCAL_PAGE);
  current = undefined;
  await run.waitForPageText((s) => s.includes('Click on the Orvane logo to visit the official site'));
  const win = await run.windowId();
  // Places in the 800 x 600 window (see src/styles.css): the input, the
  // button and the Orvane logo.
  const INPUT = ['355', '361'];
  const BUTTON = ['515', '361'];
  const LOGO = ['328', '207'];
  const greet = async (name) => {
    await run.typeInto(INPUT, name);
    await run.xdotool('mousemove', '--window', win, ...BUTTON, 'click', '1');
    await run.waitForPageText((s) => s.includes('Hello, ' + name + GREETING_END));
  };

  await greet('帮助中心');
  const start = Date.now();
  const openedBefore = run.browserOpened();
  await run.xdotool('mousemove', '--window', win, ...LOGO, 'click', '1');
  await waitForOpened(PRODUCT_ORIGIN + '/');
  assert.deepEqual(run.browserOpened(), [...openedBefore, PRODUCT_ORIGIN + '/']);
  const text = await run.pageText();
  assert.ok(text.includes('Hello, 帮助中心' + GREETING_END), 'the window still shows the start page:\n' + text);
  assert.equal(world.site.requests.some((r) => r.time >= start && r.host === PRODUCT_HOST && r.path === '/'), false,
    'the window did not load the product site');

  // Control: with another greeting the same click opens the product site
  // in the window, and nothing reaches the system browser.
  await greet('Ann');
  const again = Date.now();
  await run.xdotool('mousemove', '--window', win, ...LOGO, 'click', '1');
  current = await world.site.waitForDocument((d) => d.time >= again && d.href === PRODUCT_ORIGIN + '/');
  assert.equal(await current.eval('return document.querySelector("h1").textContent'), 'home');
  assert.deepEqual(run.browserOpened(), [...openedBefore, PRODUCT_ORIGIN + '/']);
});

test('the local scheme serves its local host only: another host is not found', async () => {
  // Were it served, that page would be a second local origin with the start
  // page's rights.
  const doc = await visit(PRODUCT_ORIGIN + '/');
  const address = 'shellkit://evil.example/index.html';
  leave(doc, address);
  current = undefined;
  const text = await run.waitForPageText((s) => s.includes(`${address} was not found`));
  assert.doesNotMatch(text, /Click on the Orvane logo/);
});
