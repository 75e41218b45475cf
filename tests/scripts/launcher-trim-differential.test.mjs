// Differential check: the shipped launcher trim script leaves exactly the
// DOM that the straightforward reading of the rules
// (tests/scripts/launcher-trim-reference.js) leaves, after the same number of
// passes on the same page. The script keeps nothing from one pass to the
// next; the pages exercise what it does to save work within one pass:
//   pruned text walks and the absent-keyword skip (findByText, kept buttons),
//   raw-text matching of keywords without spaces, the per-pass text cache and
//   its reset after page click handlers, the reordered and pre-filtered tests
//   of the top-strip trim (and every candidate again after a click), the
//   pseudo-content reads left out when no style sheet can give a badge text,
//   writes skipped when the value stands, the centring wrapper's width
//   written once, in its final value, when the text declarations follow.
//   The bench pages (bench/generate-pages.mjs) are inputs too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium } from '../harness/browser.mjs';
import { generatePage, CROSS_ORIGIN_SHEET_URL, CROSS_ORIGIN_SHEET } from '../../bench/generate-pages.mjs';
import {
  HOME_URL, page, homeBody, wrapperBody, openTrimPage, openReferencePage, documentHtml, BADGE_BODY, BADGE_CSS,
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

// Pseudo-element contents taken from attributes and custom properties: the
// badge trim reads the pseudo contents of the elements those rules select,
// and after a hide matches them anew: hiding #ph makes #late-after's ::after
// rule match (a sibling selector on the hide's inline style), so it is hidden
// in the same walk; that makes #wide-after too wide to be a badge. A walk
// that did not match anew would hide #wide-after instead, for good.
const PSEUDO_SOURCE_CSS = `
  .pa::after { content: attr(data-label); }
  .pv::before { content: var(--badge, ""); }
  .pv-on { --badge: "公测"; }
  li::marker { content: counter(list-item) ". "; }
  #ph[style*="none"] ~ #late-after::after { content: attr(data-label); }
  #late-after { display: inline-block; width: 40px; height: 20px; }
  #late-after[style*="none"] ~ #wide-after { width: 300px !important; }`;
const PSEUDO_SOURCE_BODY = `
  <div style="padding:20px"><h2>今天你想做什么</h2>
    <div style="position:relative">
      <span id="ph" style="display:inline-block;width:40px;height:20px">公测</span>
      <span id="late-after" data-label="公测"></span>
      <span id="wide-after" style="display:inline-block;width:60px;height:20px">公测活动</span>
      <span class="pa" id="pa1" data-label="公测" style="display:inline-block;width:40px;height:20px"></span>
      <span class="pa" id="pa2" data-label="正式" style="display:inline-block;width:40px;height:20px"></span>
      <span class="pv pv-on" id="pv1" style="display:inline-block;width:40px;height:20px"></span>
      <span class="pv" id="pv2" style="display:inline-block;width:40px;height:20px"></span>
      <ul><li>上传文件</li></ul>
    </div></div>`;

// Close hints in text: split over text nodes ("clo" + "se"), in capitals, in
// the head's style sheet ("px"), and in Latin text all over the page.
const CLOSE_TEXT_BODY = `
  <div id="s1" style="position:absolute;top:0;left:0;right:0;height:48px">提示<span id="c1" style="position:absolute;right:8px;top:8px;width:30px;height:20px">clo<b>se</b></span></div>
  <div id="s2" style="position:absolute;top:60px;left:0;right:0;height:48px">通知<i id="c2" style="position:absolute;right:8px;top:8px;width:20px;height:20px">X</i></div>
  <div id="s3" style="position:absolute;top:120px;left:0;right:0;height:48px">说明<span id="c3" style="position:absolute;right:8px;top:8px;width:20px;height:20px">Ok</span></div>
  <p style="margin-top:300px">Export the .x_t file, max 2 px <span>flex</span> box</p>`;

// An element of a kept button that gets a background image only once the
// label before it has its inline text declarations, which the first pass
// writes after its first background shift of the button: the later runs of
// that pass must read the computed styles anew. Compared after that one
// pass, since the next pass reads them anew in any case.
const LATE_BACKGROUND_BODY = homeBody().replace('<span id="l-upload">上传文件</span>',
  '<span id="l-upload">上传文件</span><b class="late-bg" id="late-bg" style="display:inline-block;width:16px;height:16px"></b>');
const LATE_BACKGROUND_CSS = '#l-upload[style*="inline-flex"] + .late-bg { background-image: linear-gradient(red, red); }';

// Likewise a floating "tag" in a kept button that becomes badge-sized (0 px
// wide: too small to count for the detached badge trim, which would hide it
// later in the pass) once the label has its inline text declarations.
const LATE_BADGE_BODY = homeBody().replace('<span id="l-upload">上传文件</span>',
  '<span id="l-upload">上传文件</span><em class="tag" id="late-tag" style="position:absolute;right:0;top:0">新</em>');
const LATE_BADGE_CSS = '#late-tag { width: 300px; height: 10px; overflow: hidden; } #l-upload[style*="inline-flex"] ~ #late-tag { width: 0; }';

// The kept texts and the banner text in the head's style sheet, and a root
// element that is a button: the walks go into the root element and the head
// without reading their texts, but still take the root element as a kept
// button when its text holds a kept text.
const ROOT_BUTTON_CSS = '/* 新建3D设计 上传文件 ORVANE 3D\n CAD公测中 */ .x { margin: 1px; }';
const ROOT_BUTTON_BODY = homeBody() + '<script>document.documentElement.setAttribute("role", "button")</script>';

const PAGES = [
  { name: 'home, default variant', body: page(homeBody()) },
  { name: 'home, legacy variant', body: page(homeBody()), variant: 'kestrune' },
  { name: 'badges with pseudo-element content', body: page(BADGE_BODY, { css: BADGE_CSS }) },
  { name: 'badges without pseudo-element content', body: page(BADGE_BODY) },
  { name: 'home with badges beside the modules', body: page(homeBody({ extra: BADGE_BODY })) },
  { name: 'banners whose close handler changes the page', body: page(BANNER_BODY) },
  { name: 'split keywords, odd white space, hidden subtrees, x-classed strip', body: page(EDGE_BODY) },
  { name: 'a strip control that becomes close-like through an earlier click', body: page(STRIP_CLICK_BODY) },
  { name: 'a detached badge hide that makes a later class-only element float', body: page(DETACHED_ORDER_BODY, { css: DETACHED_ORDER_CSS }) },
  { name: 'pseudo contents from attr() and var(), matched anew after a hide', body: page(PSEUDO_SOURCE_BODY, { css: PSEUDO_SOURCE_CSS }) },
  { name: 'close hints split over text nodes, in capitals and in Latin text', body: page(CLOSE_TEXT_BODY, { css: '.gap { margin: 2px; }' }) },
  { name: 'a background image that a label\'s inline style brings, after one pass', body: page(LATE_BACKGROUND_BODY, { css: LATE_BACKGROUND_CSS }),
    onePass: true },
  { name: 'a badge that a label\'s inline style makes badge-sized, after one pass', body: page(LATE_BADGE_BODY, { css: LATE_BADGE_CSS }),
    onePass: true },
  { name: 'centring wrappers with and without text, and one that is no text element', body: page(wrapperBody()) },
  { name: 'kept and banner texts in the head\'s style sheet, the root element a button', body: page(ROOT_BUTTON_BODY, { css: ROOT_BUTTON_CSS }) },
  { name: 'bench launcher page, 1k elements', body: generatePage('launcher-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench page with Latin text and "x", 1k elements', body: generatePage('latin-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench page with attr(), var() and counter() contents and a sheet of another origin, 1k elements', body: generatePage('content-1k'),
    viewport: { width: 1280, height: 800 }, fixtures: { [CROSS_ORIGIN_SHEET_URL]: { body: CROSS_ORIGIN_SHEET, contentType: 'text/css' } } },
  { name: 'bench page with 16,000 CSS rules, 1k elements', body: generatePage('rules-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench page with badge-like class names and nested shadow roots, 1k elements', body: generatePage('classes-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench page with all of these and 16,000 CSS rules, 1k elements', body: generatePage('mixed-1k'),
    viewport: { width: 1280, height: 800 }, fixtures: { [CROSS_ORIGIN_SHEET_URL]: { body: CROSS_ORIGIN_SHEET, contentType: 'text/css' } } },
  { name: 'bench application page, 1k elements', body: generatePage('app-1k'), viewport: { width: 1280, height: 800 } },
];

async function compare(p) {
  const fixtures = { [HOME_URL]: p.body, ...(p.fixtures || {}) };
  const options = { variant: p.variant || '3Dshape', viewport: p.viewport, injectAt: p.onePass ? ['load'] : undefined };
  const shipped = await openTrimPage(browser, fixtures, options);
  const reference = await openReferencePage(browser, fixtures, options);
  try {
    // Shipped: passes at boot, load, 500, 1500, 2000 and 4000 ms (only the
    // one at boot, after "load", for a one-pass page).
    if (!p.onePass) await shipped.clock.runFor(4100);
    // Reference: as many passes, each followed by the page's microtasks.
    for (let i = 0; i < (p.onePass ? 1 : 6); i++) {
      await reference.page.evaluate(async () => { window.__OV_REFERENCE_TRIM_PASS__(); await null; });
    }
    return [await documentHtml(shipped.page), await documentHtml(reference.page)];
  } finally {
    await shipped.close();
    await reference.close();
  }
}

for (const p of PAGES) {
  test('same DOM as the straightforward reference: ' + p.name, async () => {
    const [a, b] = await compare(p);
    assert.ok(/!important/.test(a) || p.name.includes('application'), 'the page was changed at all');
    assert.equal(a, b);
  });
}
