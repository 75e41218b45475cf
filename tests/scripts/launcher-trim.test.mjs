// Launcher trim: installation, variant, scheduling and its quiet observer,
// the guarded pass, and the sidebar, banner and top-strip trims.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launchChromium, REPO_ROOT } from '../harness/browser.mjs';
import {
  HOME_URL, page, homeBody, openTrimPage, counters, inlineStyle, isTrimHidden, untouched,
} from './launcher-trim-fixtures.mjs';

const SCRIPT_FILE = path.join(REPO_ROOT, 'native', 'scripts', 'launcher-trim.js');
let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

test('script text: one function expression after a line end, variant placeholder once as a string', () => {
  const text = readFileSync(SCRIPT_FILE, 'utf8');
  assert.equal(text[0], '\n');
  assert.match(text.trim(), /^\(function \(\) \{[\s\S]*\}\)\(\);$/);
  assert.equal(text.split('__OV_PRODUCT_VARIANT__').length - 1, 1);
  assert.match(text, /const PRODUCT_VARIANT = "__OV_PRODUCT_VARIANT__";/);
  for (const name of ['norm', 'includesText', 'isHugeNode', 'visible', 'hideNode', 'nearestActionNode', 'findByText',
    'apply', 'boot', 'trimSidebar', 'trimTopBanner', 'trimFixedTopBannerByCloseButton', 'nearestBannerNode',
    'findCloseButton', 'tryCloseBanner', 'isCloseLikeNode', 'findTopStripFromCloseButton', 'isTopStripContainer',
    'trimHomeActions', 'nudgeKeepButtonsGlobally', 'forceNudgeKeepButtonsEverywhere', 'nearestModuleNode',
    'ensureButtonContentWrap', 'ensurePseudoIconNudgeStyle', 'nudgeNodeRight', 'nudgeIconNearKeyword',
    'nudgeLeadingVisualNodes', 'nudgeBackgroundImageNodes', 'nudgeModuleInnerContent', 'trimKeepButtonBadges',
    'trimDetachedHomeBadges', 'hasPseudoBadgeText', 'pseudoHasBadgeText']) {
    assert.match(text, new RegExp(`function ${name}\\(`), name);
  }
  assert.doesNotMatch(text, /console\.|alert\(|\.remove\(\)|removeChild/);
});

test('installs once per document: a second evaluation adds no observer, listener or timer', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(homeBody()) });
  try {
    // The harness already evaluated the script twice (DOM ready and load).
    await sp.evaluateScripts();
    await sp.clock.runFor(4100);
    const c = await counters(sp);
    assert.equal(c.observersCreated, 1);
    assert.equal(c.intervals, 1);
    assert.equal(await sp.page.evaluate(() => window.__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__), true);
  } finally { await sp.close(); }
});

test('the unreplaced placeholder selects the default variant', async () => {
  const raw = readFileSync(SCRIPT_FILE, 'utf8');
  const sp = await openTrimPage(browser, { [HOME_URL]: page(homeBody()) }, { scripts: [] });
  try {
    await sp.page.evaluate(raw);
    assert.ok(await isTrimHidden(sp.page, '#m-review'), 'default variant hides the review module');
    assert.equal(await inlineStyle(sp.page, '#m-design').then((s) => s.width), '260px !important');
  } finally { await sp.close(); }
});

// getComputedStyle throws once, at the first read of the first pass (inside
// the sidebar trim): the snapshot taken right then and the one right after the
// pass must be equal; the "load" pass then runs every step.
function failFirstStyleRead() {
  const native = window.getComputedStyle;
  let armed = true;
  window.getComputedStyle = function (...args) {
    if (armed) {
      armed = false;
      window.__OV_TEST_AT_THROW__ = document.documentElement.outerHTML;
      queueMicrotask(() => { window.__OV_TEST_AFTER_FAILED_PASS__ = document.documentElement.outerHTML; });
      throw new Error('injected failure');
    }
    return native.apply(this, args);
  };
}

test('a pass whose first step throws leaves the page untouched; the next pass runs all steps', async () => {
  const body = `<ul class="ant-menu"><li class="ant-menu-item" id="admin">管理员</li></ul>${homeBody()}`;
  const sp = await openTrimPage(browser, { [HOME_URL]: page(body) }, { initScripts: [{ fn: failFirstStyleRead }] });
  try {
    const [atThrow, afterPass] = await sp.page.evaluate(() => [window.__OV_TEST_AT_THROW__, window.__OV_TEST_AFTER_FAILED_PASS__]);
    assert.ok(atThrow && afterPass);
    assert.equal(afterPass, atThrow);
    assert.doesNotMatch(afterPass, /important|data-ov-/);
    // The load pass (already run) did every step.
    assert.ok(await isTrimHidden(sp.page, '#admin'));
    assert.ok(await isTrimHidden(sp.page, '#m-review'));
    assert.equal(await sp.page.evaluate(() => document.querySelectorAll('#ov-keep-btn-pseudo-icon-nudge-style').length), 1);
    assert.equal(await sp.page.evaluate(() => document.querySelector('#b-upload').getAttribute('data-ov-keep-btn')), '1');
  } finally { await sp.close(); }
});

test('quiet page: over 10 s only timer passes; a change by the page or another script starts a pass at once', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(`<ul class="ant-menu" id="menu"></ul>${homeBody()}`) });
  try {
    await sp.clock.runFor(3000);
    const before = await counters(sp);
    await sp.clock.runFor(10_000);
    const after = await counters(sp);
    // Five timer passes in 10 s; at most one observer delivery after each.
    assert.ok(after.observerCalls - before.observerCalls <= 5, `observer deliveries: ${after.observerCalls - before.observerCalls}`);

    // The page adds a menu entry; another script moves a kept icon.
    const result = await sp.page.evaluate(async () => {
      const li = document.createElement('li');
      li.className = 'ant-menu-item';
      li.id = 'late-admin';
      li.textContent = '管理员';
      document.getElementById('menu').appendChild(li);
      const icon = document.getElementById('i-upload');
      icon.style.setProperty('left', '40px', 'important');
      await new Promise((resolve) => queueMicrotask(resolve));
      await null;
      return { display: li.style.getPropertyValue('display'), left: icon.style.getPropertyValue('left') };
    });
    assert.deepEqual(result, { display: 'none', left: '50px' });
  } finally { await sp.close(); }
});

// ---- sidebar ---------------------------------------------------------------

test('sidebar trim hides action elements holding the texts, collapsed submenus included; others are left alone', async () => {
  const body = `
    <aside style="width:200px">
      <ul class="ant-menu">
        <li class="ant-menu-item" id="home">首页</li>
        <li class="ant-menu-item" id="admin"><span>管理员</span></li>
        <li id="long"><a href="#x" id="long-link">系统管理员设置</a></li>
        <li class="ant-menu-submenu" id="sub"><div class="ant-menu-submenu-title" id="sub-title">流程</div>
          <ul style="display:none" id="collapsed"><li class="ant-menu-item" id="rd">产品研发管理</li></ul></li>
      </ul>
      <p id="plain">管理员说明</p>
    </aside>
    <a id="huge" href="#h" style="display:block;width:900px;height:400px">应用搭建帮助</a>`;
  const sp = await openTrimPage(browser, { [HOME_URL]: page(body) });
  try {
    for (const sel of ['#admin', '#long', '#long-link', '#rd', '#sub']) {
      assert.ok(await isTrimHidden(sp.page, sel), sel + ' hidden');
    }
    for (const sel of ['#home', '#plain', '#huge', '#collapsed', '#sub-title']) {
      assert.equal(await untouched(sp.page, sel), true, sel + ' untouched');
    }
  } finally { await sp.close(); }
});

// ---- banners ---------------------------------------------------------------

const BANNER_CASES = [
  {
    name: '40 px strip: its "×" is clicked twice, the strip and its parent are hidden',
    viewport: { width: 1000, height: 700 },
    body: `<div id="parent" style="height:260px"><div id="banner" style="height:40px">ORVANE 3D CAD公测中 <button id="x">×</button></div><p>其他内容</p></div>`,
    hidden: ['#banner', '#parent'], untouched: [], clicks: { x: 2 },
  },
  {
    name: '300 px banner in a 600 px window falls back to its action element',
    viewport: { width: 1000, height: 600 },
    body: `<div style="height:400px"><a id="promo" href="#p" style="display:block"><div id="tall" style="height:300px">ORVANE 3D CAD公测中</div></a></div>`,
    hidden: ['#promo'], untouched: ['#tall'], clicks: {},
  },
  {
    name: 'a fixed banner low in the window counts; a static one there does not',
    viewport: { width: 1000, height: 700 },
    body: `<div style="height:420px"></div><div id="static-low" style="height:50px">CAD公测中</div>
           <div id="fixed-low" style="position:fixed;left:0;right:0;bottom:0;height:50px">CAD公测中 <span id="fx" class="close">关闭</span></div>`,
    hidden: ['#fixed-low'], untouched: ['#static-low'], clicks: { fx: 2 },
  },
];

for (const c of BANNER_CASES) {
  test('top-banner trim: ' + c.name, async () => {
    const sp = await openTrimPage(browser, { [HOME_URL]: page(c.body) }, { viewport: c.viewport });
    try {
      await sp.clock.runFor(4100);
      for (const sel of c.hidden) assert.ok(await isTrimHidden(sp.page, sel), sel + ' hidden');
      for (const sel of c.untouched) {
        assert.equal(await untouched(sp.page, sel), true, sel + ' untouched');
      }
      assert.deepEqual((await counters(sp)).clicks, c.clicks);
    } finally { await sp.close(); }
  });
}

// ---- top strips ------------------------------------------------------------

const STRIP_CASES = [
  { name: '20×20 close span at the top right of a 48 px bar', bar: 48, left: 960, attrs: 'class="close"', text: '', hidden: true },
  { name: 'class holding an upper-case X', bar: 48, left: 960, attrs: 'class="icon-X"', text: '', hidden: true },
  { name: 'aria-label "Close"', bar: 48, left: 960, attrs: 'aria-label="Close"', text: '', hidden: true },
  { name: 'text "×"', bar: 48, left: 960, attrs: '', text: '×', hidden: true },
  { name: 'not close-like', bar: 48, left: 960, attrs: 'class="dot"', text: '•', hidden: false },
  { name: 'left edge before 60 % of the width', bar: 48, left: 500, attrs: 'class="close"', text: '', hidden: false },
  { name: 'a 230 px bar is no strip', bar: 230, left: 960, attrs: 'class="close"', text: '', hidden: false },
];

for (const c of STRIP_CASES) {
  test('top-strip trim: ' + c.name, async () => {
    const body = `<div id="bar" style="position:relative;height:${c.bar}px;width:100%;background:#eee">
        <span id="ctl" ${c.attrs} style="position:absolute;top:4px;left:${c.left}px;width:20px;height:20px;display:block">${c.text}</span></div>
      <div style="height:300px">正文</div>`;
    const sp = await openTrimPage(browser, { [HOME_URL]: page(body) });
    try {
      await sp.clock.runFor(4100);
      assert.equal(await isTrimHidden(sp.page, '#bar').catch(() => false), c.hidden);
      assert.deepEqual((await counters(sp)).clicks, c.hidden ? { ctl: 2 } : {});
      if (!c.hidden) assert.equal(await untouched(sp.page, '#bar'), true);
    } finally { await sp.close(); }
  });
}
