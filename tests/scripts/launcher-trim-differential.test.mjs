// Differential check: the shipped launcher trim script, with its shortcuts,
// leaves exactly the DOM that the straightforward reading of the rules
// (tests/scripts/launcher-trim-reference.js) leaves, after the same number of
// passes on the same page. Each page exercises some of the shortcuts:
//   pruned text walks and the absent-keyword skip (findByText, kept buttons),
//   raw-text matching of keywords without spaces, the per-pass text cache and
//   its reset after page click handlers, the reordered and pre-filtered tests
//   of the top-strip trim, the candidate set and pseudo-content shortcut of
//   the detached badge trim, and writes skipped when the value stands;
//   the top-strip trim going over every candidate from its first click on,
//   the detached badge trim taking the candidates it left out (class hit, not
//   floating) again from its first hide on, the merge of candidate lists.
// For the last two shortcuts, a copy of the script without the switch back to
// every candidate is run on its page too: it must leave a different DOM, so
// the comparison can tell.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, scriptText } from '../harness/browser.mjs';
import { generatePage } from '../../bench/generate-pages.mjs';
import {
  HOME_URL, page, homeBody, openTrimPage, openReferencePage, documentHtml, BADGE_BODY, BADGE_CSS,
} from './launcher-trim-fixtures.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const EDGE_BODY = `
  <ul class="ant-menu"><li class="ant-menu-item" id="e1">管<b>理</b>员</li><li class="ant-menu-item" id="e2">应用&nbsp;搭建</li>
    <li class="ant-menu-item" id="e3">产品研发　管理</li></ul>
  <div id="bn" style="height:40px">ORVANE&nbsp;3D\u3000CAD<span>公测中</span> <span class="close" id="bnx">x</span></div>
  <div id="bn2" style="height:40px">ORVANE 3D
     CAD公测中</div>
  <div style="display:none"><span class="badge" style="position:absolute">公测</span><span style="visibility:visible">公测</span></div>
  <div style="visibility:hidden"><span id="vis" style="visibility:visible;display:inline-block;width:40px;height:20px">公测</span></div>
  <button id="split">新建<b>3D</b>设计</button><a href="#u" id="up">上传
  文件</a>
  <script>document.getElementById('bnx').addEventListener('click', () => { document.getElementById('bn2').textContent = '已关闭'; });</script>
  <div style="position:absolute;top:0;right:0;width:300px;height:50px" id="strip"><i class="Flex" id="fx" style="display:block;width:20px;height:20px;margin-left:260px"></i></div>`;

const BANNER_BODY = `
  <div id="parent" style="height:260px"><div id="banner" style="height:40px">ORVANE 3D CAD公测中 <button id="x">×</button></div><p>其他内容</p></div>
  <script>document.getElementById('x').addEventListener('click', (e) => { e.target.closest('#banner').classList.add('closing'); });</script>
  <div style="height:200px"></div><div id="fixed-low" style="position:fixed;left:0;right:0;bottom:0;height:50px">CAD公测中 <span class="close">关闭</span></div>`;

// A click on the first strip's close control gives the second strip's
// control a close-like aria-label until the pass is over (a microtask takes
// it away): only a pass that looks at every candidate after a click closes the
// second strip.
const STRIP_CLICK_BODY = `
  <div id="s1" style="position:absolute;top:0;left:0;right:0;height:48px"><span id="c1" class="close" style="position:absolute;right:8px;top:8px;width:20px;height:20px"></span></div>
  <div id="s2" style="position:absolute;top:60px;left:0;right:0;height:48px"><span id="c2" style="position:absolute;right:8px;top:8px;width:20px;height:20px"></span></div>
  <div style="position:absolute;top:300px;left:0"><span class="X-mark">a</span><i aria-label=" Close ">b</i><span aria-label="CLOSE">c</span></div>
  <script>
    document.getElementById('c1').addEventListener('click', () => {
      const c2 = document.getElementById('c2');
      c2.setAttribute('aria-label', 'Close');
      queueMicrotask(() => c2.removeAttribute('aria-label'));
    });
  </script>`;

// The detached badge trim hides #trig (text hit); that makes #late (class
// hit only) floating, so it is hidden in the same walk; that in turn makes
// #wide-later too wide to be a badge. A walk that kept leaving #late out
// after the first hide would hide #wide-later instead, for good.
const DETACHED_ORDER_CSS = `
  #trig[style*="none"] ~ .corner-mark { position: absolute; left: 120px; top: 0; }
  #late[style*="none"] ~ #wide-later { width: 300px !important; }`;
const DETACHED_ORDER_BODY = `
  <div style="padding:20px"><h2>今天你想做什么</h2>
    <div id="dz" style="position:relative">
      <span id="trig" style="display:inline-block;width:40px;height:20px">公测</span>
      <span id="late" class="corner-mark" style="display:inline-block;width:30px;height:16px">新</span>
      <span id="wide-later" style="display:inline-block;width:60px;height:20px">公测活动</span>
      <span class="Tag-x" style="position:absolute;left:400px;top:0;width:30px;height:16px">t</span>
      <span id="NEW-id" style="position:absolute;left:450px;top:0;width:30px;height:16px">n</span>
      <div class="hot"><span class="badge" style="position:absolute;left:500px;top:0;width:30px;height:16px">公测</span></div>
    </div></div>`;

const PAGES = [
  { name: 'home, default variant', body: page(homeBody()) },
  { name: 'home, legacy variant', body: page(homeBody()), variant: 'kestrune' },
  { name: 'badges with pseudo-element content', body: page(BADGE_BODY, { css: BADGE_CSS }) },
  { name: 'badges without pseudo-element content', body: page(BADGE_BODY) },
  { name: 'home with badges beside the modules', body: page(homeBody({ extra: BADGE_BODY })) },
  { name: 'banners whose close handler changes the page', body: page(BANNER_BODY) },
  { name: 'split keywords, odd white space, hidden subtrees, x-classed strip', body: page(EDGE_BODY) },
  { name: 'a strip control that becomes close-like through an earlier click', body: page(STRIP_CLICK_BODY),
    mutant: ['if (!allCollected) {', 'if (false) {'] },
  { name: 'a detached badge hide that makes a later class-only element float', body: page(DETACHED_ORDER_BODY, { css: DETACHED_ORDER_CSS }),
    mutant: ['if (allCandidates) {', 'if (false) {'] },
  { name: 'bench launcher page, 1k elements', body: generatePage('launcher-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench application page, 1k elements', body: generatePage('app-1k'), viewport: { width: 1280, height: 800 } },
];

// Evaluates a script text at DOM ready and after "load", as the shell does.
function pageSideTextInjector(text) {
  if (window.top !== window) return;
  const evaluate = () => { try { (0, eval)(text); } catch (error) { /* ignored, as by the shell */ } };
  window.addEventListener('DOMContentLoaded', evaluate);
  window.addEventListener('load', evaluate);
}

async function compare(p, mutant) {
  const fixtures = { [HOME_URL]: p.body };
  const options = { variant: p.variant || '3Dshape', viewport: p.viewport };
  if (mutant) {
    const text = scriptText('launcher-trim', { variant: options.variant });
    assert.ok(text.includes(mutant[0]), 'the shortcut to undo is still in the script: ' + mutant[0]);
    options.scripts = [];
    options.initScripts = [{ fn: pageSideTextInjector, arg: text.split(mutant[0]).join(mutant[1]) }];
  }
  const shipped = await openTrimPage(browser, fixtures, options);
  const reference = await openReferencePage(browser, fixtures, options);
  try {
    // Shipped: passes at boot, load, 500, 1500, 2000 and 4000 ms.
    await shipped.clock.runFor(4100);
    // Reference: six passes, each followed by the page's microtasks.
    for (let i = 0; i < 6; i++) {
      await reference.page.evaluate(async () => { window.__OV_REFERENCE_TRIM_PASS__(); await null; });
    }
    return [await documentHtml(shipped.page), await documentHtml(reference.page)];
  } finally {
    await shipped.close();
    await reference.close();
  }
}

for (const p of PAGES) {
  if (p.mutant) {
    test('a copy without the switch back to every candidate leaves another DOM: ' + p.name, async () => {
      const [a, b] = await compare(p, p.mutant);
      assert.notEqual(a, b);
    });
  }
}

for (const p of PAGES) {
  test('same DOM as the straightforward reference: ' + p.name, async () => {
    const [a, b] = await compare(p);
    assert.ok(/!important/.test(a) || p.name.includes('application'), 'the page was changed at all');
    assert.equal(a, b);
  });
}
