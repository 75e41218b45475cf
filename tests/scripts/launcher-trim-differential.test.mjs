// Differential check: the shipped launcher trim script, with its shortcuts,
// leaves exactly the DOM that the straightforward reading of the rules
// (tests/scripts/launcher-trim-reference.js) leaves, after the same number of
// passes on the same page. Each page exercises some of the shortcuts:
//   pruned text walks and the absent-keyword skip (findByText, kept buttons),
//   raw-text matching of keywords without spaces, the per-pass text cache and
//   its reset after page click handlers, the reordered and pre-filtered tests
//   of the top-strip trim, the candidate set and pseudo-content shortcut of
//   the detached badge trim, and writes skipped when the value stands.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium } from '../harness/browser.mjs';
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

const PAGES = [
  { name: 'home, default variant', body: page(homeBody()) },
  { name: 'home, legacy variant', body: page(homeBody()), variant: 'kestrune' },
  { name: 'badges with pseudo-element content', body: page(BADGE_BODY, { css: BADGE_CSS }) },
  { name: 'badges without pseudo-element content', body: page(BADGE_BODY) },
  { name: 'home with badges beside the modules', body: page(homeBody({ extra: BADGE_BODY })) },
  { name: 'banners whose close handler changes the page', body: page(BANNER_BODY) },
  { name: 'split keywords, odd white space, hidden subtrees, x-classed strip', body: page(EDGE_BODY) },
  { name: 'bench launcher page, 1k elements', body: generatePage('launcher-1k'), viewport: { width: 1280, height: 800 } },
  { name: 'bench application page, 1k elements', body: generatePage('app-1k'), viewport: { width: 1280, height: 800 } },
];

for (const p of PAGES) {
  test('same DOM as the straightforward reference: ' + p.name, async () => {
    const fixtures = { [HOME_URL]: p.body };
    const options = { variant: p.variant || '3Dshape', viewport: p.viewport };
    const shipped = await openTrimPage(browser, fixtures, options);
    const reference = await openReferencePage(browser, fixtures, options);
    try {
      // Shipped: passes at boot, load, 500, 1500, 2000 and 4000 ms.
      await shipped.clock.runFor(4100);
      // Reference: six passes, each followed by the page's microtasks.
      for (let i = 0; i < 6; i++) {
        await reference.page.evaluate(async () => { window.__OV_REFERENCE_TRIM_PASS__(); await null; });
      }
      const [a, b] = [await documentHtml(shipped.page), await documentHtml(reference.page)];
      assert.ok(/!important/.test(a) || p.name.includes('application'), 'the page was changed at all');
      assert.equal(a, b);
    } finally {
      await shipped.close();
      await reference.close();
    }
  });
}
