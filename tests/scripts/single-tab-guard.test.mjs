// Single-tab guard (native/scripts/single-tab-guard.js) in Chromium, driven by
// real mouse and keyboard input, with the bridge stand-in and a paused clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchChromium, openPage, html, scriptText, PRODUCT_ORIGIN, PRODUCT_DOMAIN, REPO_ROOT } from '../harness/browser.mjs';

const O = PRODUCT_ORIGIN;
const HELP_NEW = `${O}/helpcenter/3d-cad`;
const HELP_NEW_LEGACY = `${O}/helpcenter/3d-review`;
const INTENT_KEY = '__ov_external_intent_v1__';
const OPENED_KEY = '__ov_external_opened_url_v1__';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// A page of the product at `url` whose body is `body`, with the guard injected.
async function guarded(t, url, body, options = {}) {
  const { fixtures = {}, ...rest } = options;
  const sp = await openPage(browser, url, {
    scripts: ['single-tab-guard'],
    clock: true,
    fixtures: { [url]: html(body), ...fixtures },
    ...rest,
  });
  t.after(() => sp.close());
  return sp;
}

// The next case of a table in the same context: a fresh document at `url`
// with an empty session storage, after new harness settings if given.
// Returns a mark for calls({ since }).
async function reload(sp, url, body, settings) {
  if (settings) await sp.reconfigure(settings);
  sp.setFixture(url, html(body));
  await sp.page.evaluate(() => sessionStorage.clear()).catch(() => {});
  await sp.goto(url);
  return sp.mark();
}

// Press (pointer down, mouse down, up, click) in the middle of the element.
async function press(sp, selector, options = {}) {
  const box = await sp.page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is on screen`);
  await sp.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, options);
}

async function pressOnly(sp, selector) {
  const box = await sp.page.locator(selector).boundingBox();
  await sp.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await sp.page.mouse.down();
  await sp.page.mouse.up();
}

// Several watcher ticks, so that late reactions would show.
const settle = (sp, ms = 600) => sp.clock.runFor(ms);
// Waits (in real time, at most 10 s) until the page has requested `count`
// documents in all.
async function waitForDocumentRequests(sp, count) {
  const deadline = Date.now() + 10_000;
  while (sp.documentRequests().length < count && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

test('the script text: one variant placeholder, origin from the build, a line end first', () => {
  const source = readFileSync(`${REPO_ROOT}/native/scripts/single-tab-guard.js`, 'utf8');
  assert.equal(source[0], '\n');
  assert.equal(source.split('__OV_PRODUCT_VARIANT__').length - 1, 1);
  assert.match(source, /PRODUCT_VARIANT = "__OV_PRODUCT_VARIANT__";/);
  assert.ok(!source.includes(PRODUCT_DOMAIN), 'no production host written into the script');
  assert.ok(!/["']use strict["']/.test(source));
  for (const variant of ['3Dshape', 'kestrune']) {
    const text = scriptText('single-tab-guard', { variant });
    assert.ok(!text.includes('__OV_PRODUCT_'), variant);
    assert.ok(text.includes(`"${variant}"`), variant);
  }
});

test('help-centre addresses are rewritten to the variant help centre, nothing else is', async (t) => {
  const cases = [
    // [href, variant, address sent out]
    [`${O}/helpcenter`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter/`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter///?topic=1#faq`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter#faq`, '3Dshape', HELP_NEW],
    ['/helpcenter?from=menu', '3Dshape', HELP_NEW],
    [`https://WWW.${PRODUCT_DOMAIN.toUpperCase()}:443/helpcenter`, '3Dshape', HELP_NEW],
    [`${O}/helpcenter/guide`, '3Dshape', `${O}/helpcenter/guide`],
    [`${O}/HelpCenter`, '3Dshape', `${O}/HelpCenter`],
    [`${O}/HELPCENTER/`, '3Dshape', `${O}/HELPCENTER/`],
    ['https://other.example/helpcenter', '3Dshape', 'https://other.example/helpcenter'],
    [`http://www.${PRODUCT_DOMAIN}/helpcenter`, '3Dshape', `http://www.${PRODUCT_DOMAIN}/helpcenter`],
    [`${O}:8443/helpcenter`, '3Dshape', `${O}:8443/helpcenter`],
    [`${O}/helpcenter`, 'kestrune', HELP_NEW_LEGACY],
    [`${O}/helpcenter/?a=b`, 'KESTRUNE', HELP_NEW_LEGACY],
    [`${O}/helpcenter/guide`, 'kestrune', `${O}/helpcenter/guide`],
  ];
  const sp = await guarded(t, `${O}/docs`, '');
  for (const variant of new Set(cases.map((c) => c[1]))) {
    const rows = cases.filter((c) => c[1] === variant);
    const links = rows.map(([href], i) => `<p><a id="l${i}" target="_blank" href="${href}">link ${i}</a></p>`).join('');
    const since = await reload(sp, `${O}/docs`, links, { variant });
    for (let i = 0; i < rows.length; i++) await press(sp, `#l${i}`);
    await settle(sp);
    assert.deepEqual(await sp.openedUrls({ since }), rows.map((r) => r[2]), `variant ${variant}`);
    assert.equal(sp.page.url(), `${O}/docs`);
  }
});

test('address keywords and trigger texts decide between system browser and window', async (t) => {
  const SP = '\u3000';
  const cases = [
    // [href, text, default variant, legacy variant]  out = system browser, in = this window
    ['/feedback/new', 'go', 'out', 'out'],
    ['/Support/FEEDBACK', 'go', 'out', 'out'],
    ['https://other.example/helpcenter/x', 'go', 'out', 'out'],
    ['https://feedback.example/form', 'go', 'in', 'in'],
    ['/docs?next=/feedback', 'docs', 'in', 'in'],
    ['/app#/feedback', 'docs', 'in', 'in'],
    ['/app#/feedback', '问题 反馈', 'out', 'out'],
    ['/docs', `帮\n助\t中\u00a0心${SP}`, 'out', 'out'],
    ['/docs', '帮助 中', 'in', 'in'],
    ['/workbench/feedback', '帮助中心', 'in', 'out'],
    ['/p/homepage/helpcenter', 'go', 'in', 'out'],
    ['/team/WorkSpaces/feedback', 'go', 'in', 'out'],
  ];
  const sp = await guarded(t, `${O}/start`, '');
  for (const variant of ['3Dshape', 'kestrune']) {
    await reload(sp, `${O}/start`, '<p>start</p>', { variant });
    for (const [href, text, expectDefault, expectLegacy] of cases) {
      const expected = variant === 'kestrune' ? expectLegacy : expectDefault;
      await sp.page.evaluate(([h, txt]) => {
        document.body.innerHTML = '';
        const a = document.createElement('a');
        a.id = 'x'; a.target = '_blank'; a.href = h; a.textContent = txt;
        document.body.append(a);
      }, [href, text]);
      const before = (await sp.openedUrls()).length;
      const resolved = new URL(href, `${O}/start`).href;
      await press(sp, '#x');
      const label = `${variant}: ${href} "${text}"`;
      if (expected === 'out') {
        await settle(sp);
        assert.deepEqual((await sp.openedUrls()).slice(before), [resolved], label);
        assert.equal(sp.page.url(), `${O}/start`, label);
      } else {
        await sp.page.waitForURL(resolved);
        assert.equal((await sp.openedUrls()).length, before, label);
        await sp.goto(`${O}/start`);
      }
    }
    assert.equal(sp.context.pages().length, 1, 'no window was opened');
  }
});

// `levels` nested divs between the container holding `phrase` and the pressed button.
function nested(phrase, levels) {
  let inner = '<button id="press">press</button>';
  for (let i = 0; i < levels - 1; i++) inner = `<div>${inner}</div>`;
  return `<div id="container"><span>${phrase}</span>${inner}</div>`;
}

test('trigger search reaches 8 elements for help texts and 10 for internal texts', async (t) => {
  const cases = [
    // [phrase, ancestor level of the container, kind expected]
    ['帮助中心', 7, 'intent'],
    ['帮助中心', 8, 'none'],
    ['返回工作台', 9, 'block'],
    ['返回工作台', 10, 'none'],
    ['返回首页', 9, 'block'],
  ];
  const sp = await guarded(t, `${O}/docs`, '');
  for (const [phrase, level, expected] of cases) {
    const since = await reload(sp, `${O}/docs`, nested(phrase, level));
    assert.equal(await sp.page.evaluate(() => {
      let n = document.getElementById('press'); let k = 0;
      while (n.id !== 'container') { n = n.parentElement; k++; }
      return k;
    }), level, 'fixture depth');
    const pressedAt = await sp.now();
    await press(sp, '#press');
    const session = await sp.session();
    const openUrlResult = await sp.page.evaluate(() => __SHELL__.opener.openUrl('https://probe.example/'));
    const label = `${phrase} at ancestor ${level}`;
    if (expected === 'intent') {
      const intent = JSON.parse(session[INTENT_KEY]);
      assert.deepEqual(Object.keys(intent), ['until', 'baseHref'], label);
      assert.equal(intent.until, pressedAt + 4000, label);
      assert.equal(intent.baseHref, `${O}/docs`, label);
    } else {
      assert.equal(session[INTENT_KEY], undefined, label);
    }
    const probeSent = (await sp.openedUrls({ since })).includes('https://probe.example/');
    assert.equal(probeSent, expected !== 'block', label);
    assert.equal(openUrlResult, expected === 'block' ? false : undefined, label);
  }
});

test('a press that reaches both kinds of text starts the block and records no intent', async (t) => {
  const sp = await guarded(t, `${O}/docs`,
    '<nav><button id="help">帮助中心</button><a href="javascript:void 0">返回首页</a></nav>');
  await sp.page.evaluate((key) => sessionStorage.setItem(key, '{"until":1,"baseHref":"x"}'), INTENT_KEY);
  await press(sp, '#help');
  await settle(sp);
  assert.equal((await sp.session())[INTENT_KEY], undefined);
  assert.equal(await sp.page.evaluate(() => window.open('/feedback')), null);
  assert.deepEqual(await sp.openedUrls(), []);
  assert.equal(sp.page.url(), `${O}/docs`);
});

test('a new-tab link to an ordinary page navigates this window and opens nothing', async (t) => {
  const sp = await guarded(t, `${O}/p/home`,
    '<a id="x" target="_blank" href="/p/projects?id=7">projects</a><a id="ctrl" target="_blank" href="https://other.example/a">other</a>');
  let popups = 0;
  sp.context.on('page', () => { popups++; });
  await press(sp, '#x');
  await sp.page.waitForURL(`${O}/p/projects?id=7`);
  await sp.goto(`${O}/p/home`);
  await press(sp, '#ctrl', { modifiers: ['Control'] });
  await sp.page.waitForURL('https://other.example/a');
  await settle(sp);
  assert.equal(popups, 0);
  assert.deepEqual(await sp.calls(), []);
});

test('a new-tab help link goes to the system browser exactly once and the window stays', async (t) => {
  const sp = await guarded(t, `${O}/p/home`,
    '<div id="menu"><a id="help" target="_blank" href="/helpcenter"><span>帮助</span><b>中心</b></a></div>' +
    '<script>document.getElementById("help").addEventListener("click", () => { window.pageSawClick = true; });</script>');
  let popups = 0;
  sp.context.on('page', () => { popups++; });
  await press(sp, '#help b');
  await settle(sp, 4500);
  assert.deepEqual(await sp.calls(), [
    { via: 'openUrl', cmd: 'plugin:opener|open_url', args: { url: HELP_NEW }, href: `${O}/p/home` },
  ]);
  assert.equal(sp.page.url(), `${O}/p/home`);
  assert.equal(popups, 0);
  assert.equal(await sp.page.evaluate(() => window.pageSawClick ?? false), false, 'propagation stopped');
  const session = await sp.session();
  assert.equal(session[OPENED_KEY], HELP_NEW);
  assert.equal(session[INTENT_KEY], undefined);
});

test('a help button without address: the page reaction within 4000 ms goes out, later stays in', async (t) => {
  const cases = [
    // [reaction, ms after the press, expected]
    ['open', 4000, 'out'],
    ['open', 4001, 'in'],
    ['push', 4000, 'out'],
    ['push', 4001, 'in'],
    ['replace', 0, 'out'],
  ];
  const sp = await guarded(t, `${O}/docs`, '');
  for (const [reaction, delay, expected] of cases) {
    const since = await reload(sp, `${O}/docs`, '<button id="help" type="button">帮助 中心</button>');
    await press(sp, '#help');
    assert.deepEqual(await sp.calls({ since }), [], 'the press itself sends nothing');
    await sp.clock.runFor(delay);
    const label = `${reaction} after ${delay} ms`;
    const result = await sp.page.evaluate((how) => {
      if (how === 'open') { const w = window.open('guide/start', 'helpwin', 'width=400'); return w === null ? 'null' : w === window ? 'self' : 'other'; }
      const before = history.length;
      history[how === 'push' ? 'pushState' : 'replaceState']({ s: 1 }, '', 'guide/start');
      return `${history.length - before}`;
    }, reaction);
    const target = `${O}/guide/start`;
    if (expected === 'out') {
      await settle(sp);
      assert.deepEqual(await sp.openedUrls({ since }), [target], label);
      assert.equal(sp.page.url(), `${O}/docs`, label);
      assert.equal(result, reaction === 'open' ? 'null' : '0', label);
    } else {
      await sp.page.waitForURL(target);
      assert.equal(result, reaction === 'open' ? 'self' : '1', label);
      assert.deepEqual(await sp.openedUrls({ since }), [], label);
    }
  }
});

test('history changes to a feedback route go out and leave the address unchanged', async (t) => {
  const sp = await guarded(t, `${O}/app/board`, '<p>board</p>');
  const result = await sp.page.evaluate(() => {
    const before = history.length;
    const r1 = history.pushState({ a: 1 }, '', '/feedback');
    const r2 = history.replaceState(null, '', new URL('/support/feedback?x=1', location.href));
    history.pushState({ b: 2 }, '', '#/ordinary');
    return { r1, r2, grew: history.length - before, state: history.state, href: location.href };
  });
  assert.deepEqual(result, { r1: undefined, r2: undefined, grew: 1, state: { b: 2 }, href: `${O}/app/board#/ordinary` });
  await settle(sp);
  assert.deepEqual(await sp.openedUrls(), [`${O}/feedback`, `${O}/support/feedback?x=1`]);
});

test('window.open: relative, ordinary, empty, missing and URL-object arguments', async (t) => {
  const cases = [
    // [call, expected: navigation target | native call]
    ["window.open('projects/1?tab=2')", { nav: `${O}/p/projects/1?tab=2` }],
    ["window.open('https://other.example/page', '_blank', 'noopener')", { nav: 'https://other.example/page' }],
    ["window.open('')", { nav: `${O}/p/home?x=1` }],
    ['window.open()', { native: { url: undefined, urlType: 'undefined', target: undefined, features: undefined, argc: 0 } }],
    ["window.open(new URL('https://other.example/u'), 'w')",
      { native: { url: 'https://other.example/u', urlType: 'URL', target: 'w', features: undefined, argc: 2 } }],
    ["window.open('/helpcenter/', 'x')", { out: HELP_NEW }],
  ];
  const sp = await guarded(t, `${O}/p/home?x=1#frag`, '', { stubWindowOpen: true });
  for (const [call, expected] of cases) {
    const since = await reload(sp, `${O}/p/home?x=1#frag`, '<p>home</p>');
    const result = await sp.page.evaluate(`(() => { const w = ${call}; return w === null ? 'null' : w === window ? 'self' : typeof w; })()`);
    if (expected.nav) {
      assert.equal(result, 'self', call);
      await sp.page.waitForURL(expected.nav);
      assert.deepEqual(await sp.calls({ since }), [], call);
    } else if (expected.native) {
      assert.equal(result, 'null', call);
      const calls = await sp.calls({ since });
      assert.deepEqual(calls.map((c) => [c.via, c.args]), [['window.open', expected.native]], call);
      assert.equal(sp.page.url(), `${O}/p/home?x=1#frag`, call);
    } else {
      assert.equal(result, 'null', call);
      assert.deepEqual(await sp.openedUrls({ since }), [expected.out], call);
    }
  }
});

test('for 2500 ms after a press on "返回工作台" nothing opens; one millisecond later all acts again', async (t) => {
  const sp = await guarded(t, `${O}/docs`, '');
  for (const frozenCore of [false, true]) {
    await reload(sp, `${O}/docs`, '<button id="back"><i>返回</i>工作台</button>', { frozenCore });
    const probe = () => sp.page.evaluate(async () => {
      const w = window.open('/feedback');
      return {
        open: w === null ? 'null' : 'window',
        openUrl: await __SHELL__.opener.openUrl('https://probe.example/1'),
        invokeOpen: await __SHELL__.core.invoke('plugin:opener|open_url', { url: 'https://probe.example/2' }),
        invokeOther: await __SHELL__.core.invoke('plugin:app|name'),
      };
    });
    await press(sp, '#back');
    await sp.clock.runFor(1000);
    await press(sp, '#back');
    await sp.clock.runFor(2500);
    const since = await sp.mark();
    const blocked = await probe();
    const blockedCalls = (await sp.calls({ since })).map((c) => c.cmd + ' ' + (c.args?.url ?? ''));
    const label = `frozen core: ${frozenCore}`;
    assert.deepEqual(blocked, { open: 'null', openUrl: false, invokeOpen: frozenCore ? null : false, invokeOther: null }, label);
    assert.deepEqual(blockedCalls, frozenCore
      ? ['plugin:opener|open_url https://probe.example/2', 'plugin:app|name ']
      : ['plugin:app|name '], label);
    await sp.clock.runFor(1);
    const mark = await sp.mark();
    const afterwards = await probe();
    assert.deepEqual(afterwards, { open: 'null', openUrl: undefined, invokeOpen: null, invokeOther: null }, label);
    assert.deepEqual(await sp.openedUrls({ since: mark }),
      [`${O}/feedback`, 'https://probe.example/1', 'https://probe.example/2'], label);
    assert.equal(sp.page.url(), `${O}/docs`, label);
  }
});

test('internal texts and keywords mean nothing in the legacy variant', async (t) => {
  const sp = await guarded(t, `${O}/docs`, '<button id="back">返回工作台</button>', { variant: 'kestrune' });
  await press(sp, '#back');
  const result = await sp.page.evaluate(() => __SHELL__.opener.openUrl('https://probe.example/'));
  assert.equal(result, undefined);
  assert.equal(await sp.page.evaluate(() => window.open('/p/home/feedback')), null);
  assert.deepEqual(await sp.openedUrls(), ['https://probe.example/', `${O}/p/home/feedback`]);
  assert.equal(await sp.page.evaluate(() => window.__SHELL__.__OV_EXTERNAL_GUARD_PATCHED__), undefined);
  assert.ok(await sp.page.evaluate(() => __SHELL__.opener.openUrl === __OV_TEST_ORIGINAL_BRIDGE__.openUrl));
});

// A help button; the key "n" makes the page navigate (a press on any button of
// this small page would reach the help text and record an intent itself).
const RESTORE_PAGE = '<button id="help" type="button">帮助中心</button>' +
  '<script>document.addEventListener("keydown", (e) => { if (e.key !== "n") return;' +
  ' const go = document.body.dataset.go; if (go === "reload") location.reload(); else location.href = go; });</script>';

test('a full same-origin navigation after a help press sends the new page out once', async (t) => {
  const cases = [
    // [where the page goes, ms between press and navigation, expected address sent or null]
    ['/docs/renamed-help?x=1', 0, `${O}/docs/renamed-help?x=1`],
    ['/helpcenter', 4000, HELP_NEW],
    ['/docs/late', 4001, null],
    ['reload', 0, null],
    ['https://other.example/help', 0, null],
    // The application's own routes stay in the window, also after a help press.
    ['/p/home', 0, null],
    ['/workbench/model?id=7', 0, null],
  ];
  const sp = await guarded(t, `${O}/docs`, '');
  for (const [go, delay, expected] of cases) {
    const since = await reload(sp, `${O}/docs`, RESTORE_PAGE);
    await sp.page.evaluate((g) => { document.body.dataset.go = g; }, go);
    const label = `${go} after ${delay} ms`;
    await press(sp, '#help');
    await sp.clock.runFor(delay);
    const navigated = sp.page.waitForEvent('load');
    await sp.page.keyboard.press('n');
    await navigated;
    await settle(sp);
    const expectedUrl = go === 'reload' ? `${O}/docs` : new URL(go, `${O}/docs`).href;
    assert.equal(sp.page.url(), expectedUrl, label);
    assert.deepEqual(await sp.openedUrls({ since }), expected ? [expected] : [], label);
    if (expected) {
      const calls = await sp.calls({ since });
      assert.equal(calls[0].href, expectedUrl, `${label}: sent by the new document`);
      const session = await sp.session();
      assert.equal(session[OPENED_KEY], expected, label);
      assert.equal(session[INTENT_KEY], undefined, label);
    }
  }
});

test('persisted intents that are broken, stale or already served send nothing', async (t) => {
  const cases = [
    // [intent entry (function of now), opened entry, expected sent, intent entry kept]
    [(now) => `{"until":${now + 10},"baseHref":"${O}/docs"}`, null, true, false],
    [(now) => `{"until":"soon","baseHref":"${O}/docs"}`, null, false, false],
    [() => `{"baseHref":"${O}/docs"}`, null, false, false],
    [(now) => `{"until":${now - 1},"baseHref":"${O}/docs"}`, null, false, false],
    [(now) => `{"until":${now + 10},"baseHref":"${O}/docs"`, null, false, true],
    [(now) => `{"until":${now + 10},"baseHref":"${O}/next"}`, null, false, true],
    [(now) => `{"until":${now + 10},"baseHref":"${O}/docs"}`, `${O}/next`, false, false],
  ];
  const sp = await guarded(t, `${O}/docs`, '');
  sp.setFixture(`${O}/next`, html('<p>next</p>'));
  for (const [intent, opened, expectSent, kept] of cases) {
    const since = await reload(sp, `${O}/docs`, '<p>docs</p>');
    const now = await sp.now();
    const stored = intent(now);
    await sp.page.evaluate(([ik, iv, ok, ov]) => {
      sessionStorage.setItem(ik, iv);
      if (ov !== null) sessionStorage.setItem(ok, ov);
    }, [INTENT_KEY, stored, OPENED_KEY, opened]);
    await sp.goto(`${O}/next`);
    await settle(sp);
    const label = `${stored} / ${opened}`;
    assert.deepEqual(await sp.openedUrls({ since }), expectSent ? [`${O}/next`] : [], label + JSON.stringify([now, await sp.now(), await sp.calls({ since })]));
    const session = await sp.session();
    assert.equal(session[INTENT_KEY], kept ? stored : undefined, label);
    if (expectSent) assert.equal(session[OPENED_KEY], `${O}/next`, label);
  }
});

test('the bridge guard tries at 0, 800 and 1800 ms', async (t) => {
  const cases = [
    // [bridge appears after ms (null: before the page's scripts), guarded from ms or null]
    [null, 0],
    [799, 800],
    [1000, 1800],
    [1801, null],
  ];
  const sp = await guarded(t, `${O}/docs`, '', { injectAt: ['commit'] });
  for (const [appears, guardedFrom] of cases) {
    const since = await reload(sp, `${O}/docs`, '<a id="help" href="/helpcenter">帮助中心</a>',
      appears === null ? { bridge: 'full' } : { bridge: 'late', bridgeDelayMs: appears });
    const state = () => sp.page.evaluate(() => ({
      marker: window.__SHELL__?.__OV_EXTERNAL_GUARD_PATCHED__ ?? null,
      wrapped: window.__SHELL__ ? __SHELL__.opener.openUrl !== __OV_TEST_ORIGINAL_BRIDGE__.openUrl : null,
    }));
    const label = `bridge after ${appears} ms`;
    if (guardedFrom > 0) {
      await sp.clock.runFor(guardedFrom - 1);
      assert.notEqual((await state()).marker, true, `${label}, at ${guardedFrom - 1} ms`);
      await sp.clock.runFor(1);
    } else if (guardedFrom === null) {
      await sp.clock.runFor(3000);
    }
    const expectGuarded = guardedFrom !== null;
    assert.deepEqual(await state(), { marker: expectGuarded ? true : null, wrapped: expectGuarded }, label);
    await press(sp, '#help');
    await settle(sp);
    assert.deepEqual((await sp.calls({ since })).map((c) => [c.via, c.args.url]), [['openUrl', HELP_NEW]], label);
  }
});

test('sending out: opener, then core.invoke, then the page\'s own window.open', async (t) => {
  const cases = [
    // [harness options, expected calls]
    [{ bridge: 'full' }, [['openUrl', { url: HELP_NEW }]]],
    [{ bridge: 'full', openUrl: 'reject' }, [['openUrl', { url: HELP_NEW }]]],
    [{ bridge: 'no-opener' }, [['invoke', { url: HELP_NEW }]]],
    [{ bridge: 'no-opener', invoke: 'reject' }, [['invoke', { url: HELP_NEW }]]],
    [{ bridge: 'full', openUrl: 'throw' },
      [['window.open', { url: HELP_NEW, urlType: 'string', target: '_blank', features: 'noopener,noreferrer', argc: 3 }]]],
    [{ bridge: 'none' },
      [['window.open', { url: HELP_NEW, urlType: 'string', target: '_blank', features: 'noopener,noreferrer', argc: 3 }]]],
  ];
  const sp = await guarded(t, `${O}/docs`, '', { stubWindowOpen: true });
  const errors = [];
  sp.page.on('pageerror', (e) => errors.push(e.message));
  sp.page.on('console', (m) => errors.push(`console.${m.type()}: ${m.text()}`));
  const defaults = { bridge: 'full', openUrl: 'resolve', invoke: 'resolve' };
  for (const [options, expected] of cases) {
    const since = await reload(sp, `${O}/docs`, '<a id="help" target="_blank" href="/helpcenter">帮助中心</a>',
      { ...defaults, ...options });
    await press(sp, '#help');
    await settle(sp);
    const label = JSON.stringify(options);
    assert.deepEqual((await sp.calls({ since })).map((c) => [c.via, c.args]), expected, label);
    assert.equal(sp.page.url(), `${O}/docs`, label);
    assert.deepEqual(errors, [], `${label}: nothing escapes, nothing is logged`);
  }
});

test('a second evaluation in the same document changes nothing', async (t) => {
  const sp = await guarded(t, `${O}/docs`, '<a id="help" href="/feedback">问题反馈</a>', { injectAt: ['commit'] });
  const surfaces = () => sp.page.evaluate(() => {
    window.__seen ??= [];
    const now = [window.open, history.pushState, history.replaceState, __SHELL__.opener.openUrl];
    const same = window.__seen.length ? now.map((f, i) => f === window.__seen[i]) : null;
    window.__seen = now;
    return same;
  });
  await surfaces();
  await sp.evaluateScripts();
  await sp.evaluateScripts();
  assert.deepEqual(await surfaces(), [true, true, true, true]);
  await sp.clock.runFor(2000);
  await press(sp, '#help');
  await settle(sp);
  assert.deepEqual(await sp.openedUrls(), [`${O}/feedback`]);
  assert.equal(await sp.page.evaluate(() => window.__SHELL_SINGLE_TAB_PATCHED__), true);
});

test('forms with target "_blank": feedback goes out, the rest is submitted in the window', async (t) => {
  const form = (attrs, button = 'send') =>
    `<form id="f" method="get" ${attrs}><input name="q" value="v"><button id="s" name="b" value="1">${button}</button></form>`;
  const cases = [
    // [form attributes, submit button text, expected: sent address | in-window request]
    // The in-window path is the form's programmatic submit, which sends the
    // fields but not the pressed button's own name and value ("b=1").
    // A "_self" form is left to the browser and sends both.
    ['target="_BLANK" action="/p/projects"', 'send', { in: `${O}/p/projects?q=v` }],
    ['target="_blank"', 'send', { in: `${O}/forms/page?q=v` }],
    ['target="_Blank" action="/support/feedback?ticket=1"', 'send', { out: `${O}/support/feedback?ticket=1` }],
    ['target="_blank"', '问题反馈', { out: `${O}/forms/page` }],
    ['target="_blank" action="/workbench/feedback"', '问题反馈', { in: `${O}/workbench/feedback?q=v` }],
    ['target="_self" action="/feedback"', 'send', { plain: `${O}/feedback?q=v&b=1` }],
  ];
  const sp = await guarded(t, `${O}/forms/page`, '');
  for (const [attrs, button, expected] of cases) {
    const since = await reload(sp, `${O}/forms/page`, form(attrs, button));
    // The in-window submissions land on a "204 No Content" answer, so the page stays and can be inspected.
    sp.setFixture(`${O}/p/projects`, { status: 204, body: '' });
    sp.setFixture(`${O}/forms/page?q=v`, { status: 204, body: '' });
    sp.setFixture(`${O}/workbench/feedback`, { status: 204, body: '' });
    sp.setFixture(`${O}/feedback`, { status: 204, body: '' });
    const requestsBefore = sp.documentRequests().length;
    let popups = 0;
    const onPage = () => { popups++; };
    sp.context.on('page', onPage);
    // Enter in the field submits through the button (implicit submission);
    // focus() itself raises no press or click.
    await sp.page.locator('input[name=q]').focus();
    await sp.page.keyboard.press('Enter');
    await settle(sp);
    // The fake clock's time has passed, but the engine may still be on its
    // way to the in-window request.
    if (!expected.out) await waitForDocumentRequests(sp, requestsBefore + 1);
    sp.context.off('page', onPage);
    const label = attrs + ' / ' + button;
    const requested = sp.documentRequests().slice(requestsBefore);
    const targetNow = await sp.page.evaluate(() => document.getElementById('f').getAttribute('target'));
    if (expected.out) {
      assert.deepEqual(await sp.openedUrls({ since }), [expected.out], label);
      assert.deepEqual(requested, [], label);
      assert.equal(targetNow.toLowerCase(), '_blank', label);
    } else {
      assert.deepEqual(await sp.openedUrls({ since }), [], label);
      assert.deepEqual(requested, [expected.in ?? expected.plain], label);
      assert.equal(targetNow, '_self', label);
    }
    assert.equal(popups, 0, label);
    assert.equal(sp.page.url(), `${O}/forms/page`, label);
  }
});

test('the watcher sends an in-page route change after a help press out, once', async (t) => {
  const sp = await guarded(t, `${O}/app`, '<button id="help" type="button">帮助中心</button>' +
    '<script>document.getElementById("help").addEventListener("click", () => setTimeout(() => { location.hash = "#/guide"; }, 100));</script>');
  await press(sp, '#help');
  await sp.clock.runFor(249);
  assert.deepEqual(await sp.openedUrls(), [], 'not before the first tick');
  await sp.clock.runFor(1);
  assert.deepEqual(await sp.openedUrls(), [`${O}/app#/guide`]);
  await sp.clock.runFor(4000);
  assert.deepEqual(await sp.openedUrls(), [`${O}/app#/guide`]);
  assert.equal(sp.page.url(), `${O}/app#/guide`);
  const session = await sp.session();
  assert.equal(session[OPENED_KEY], `${O}/app#/guide`);
  assert.equal(session[INTENT_KEY], undefined);
});

// The guard keeps the triggers it found at the press's first event for the
// later ones only while no text or child list in the document changes: here
// the page's own mousedown handler writes the button's text, and its click
// handler opens the feedback page.
test('a text the page changes between the press and the click counts at the click', async (t) => {
  const cases = [
    // [button text, text the page's mousedown handler writes, feedback opened]
    ['打开', '返回工作台', false],
    ['打开', '打开', true],
  ];
  const sp = await guarded(t, `${O}/start`, '');
  for (const [text, written, opened] of cases) {
    await reload(sp, `${O}/start`, `<button id="x">${text}</button>
      <script>
        const button = document.getElementById('x');
        button.addEventListener('mousedown', () => { button.textContent = ${JSON.stringify(written)}; });
        button.addEventListener('click', () => { window.open('/feedback'); });
      </script>`);
    const before = (await sp.openedUrls()).length;
    await press(sp, '#x');
    await settle(sp);
    assert.deepEqual((await sp.openedUrls()).slice(before), opened ? [`${O}/feedback`] : [], `"${text}" becomes "${written}"`);
  }
});

// The guard finds a press's triggers afresh at each of its events, from the
// DOM alone: a page that replaces MutationObserver (with a wrapper missing
// takeRecords, or with a stand-in that never reports) changes nothing. (The
// page's script writes "帮助中心" escaped, so that the body's own text does
// not hold it before the press.)
const PAGE_OBSERVERS = {
  'a wrapper without takeRecords': `const Native = window.MutationObserver;
    window.MutationObserver = function (callback) {
      const inner = new Native(callback);
      return { observe: (target, options) => inner.observe(target, options), disconnect: () => inner.disconnect() };
    };`,
  'a stand-in that never reports': 'window.MutationObserver = function () { return { observe() {}, disconnect() {}, takeRecords() { return []; } }; };',
};

test('a page\'s own MutationObserver does not change which press goes out', async (t) => {
  const cases = [
    // [page observer, body, the link pressed, address sent out]
    ['a wrapper without takeRecords', '<a id="l" href="/docs/a">帮助中心</a>', `${O}/docs/a`],
    ['a stand-in that never reports', `<a id="l" href="/docs/b">文档</a>
      <script>document.getElementById('l').addEventListener('mousedown', (e) => { e.currentTarget.textContent = '\\u5e2e\\u52a9\\u4e2d\\u5fc3'; });</script>`,
    `${O}/docs/b`],
  ];
  const sp = await guarded(t, `${O}/page`, '');
  for (const [observer, body, sent] of cases) {
    const since = await reload(sp, `${O}/page`, `<script>${PAGE_OBSERVERS[observer]}</script>${body}`);
    await press(sp, '#l');
    await settle(sp, 4500);
    assert.equal(sp.page.url(), `${O}/page`, `${observer}: the window stays`);
    assert.deepEqual(await sp.openedUrls({ since }), [sent], `${observer}: sent out once`);
  }
});
