// The launcher trim and the icon nudge together, as the shell runs them: the
// nudge writes values the trim owns (icon offsets and transforms, label
// display and width) and the trim writes its own back from its observer. On a
// settled page the trim writes back on the changed elements alone instead of
// running a complete pass. Checked against a copy of the script that answers
// every change with a complete pass (whose passes the differential test
// compares with the reference): the same DOM after every step, no complete
// pass for the nudge's writes, and a complete pass for any other change.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, scriptText } from '../harness/browser.mjs';
import { generatePage } from '../../bench/generate-pages.mjs';
import { HOME_URL, page, homeBody, openTrimPage, documentHtml } from './launcher-trim-fixtures.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const WRITE_BACK = 'if (!restoreSettledPage(records)) {';

// Evaluates the script texts in order at DOM ready and after "load", as the
// shell does, and counts the trim's complete passes (each reads the box of
// the home title's element at least once; a write-back reads no box).
function pageSideInjector(texts) {
  if (window.top !== window) return;
  const boxReads = { count: 0 };
  Object.defineProperty(window, '__OV_TEST_BOX_READS__', { value: boxReads });
  const nativeRect = Element.prototype.getBoundingClientRect;
  Element.prototype.getBoundingClientRect = function () {
    boxReads.count += 1;
    return nativeRect.call(this);
  };
  const evaluate = () => {
    for (const text of texts) {
      try { (0, eval)(text); } catch (error) { /* ignored, as by the shell */ }
    }
  };
  window.addEventListener('DOMContentLoaded', evaluate);
  window.addEventListener('load', evaluate);
}

async function openBoth(body, variant, viewport, writeBack) {
  let trim = scriptText('launcher-trim', { variant });
  assert.ok(trim.includes(WRITE_BACK), 'the write-back is still in the script');
  if (!writeBack) trim = trim.split(WRITE_BACK).join('if (true) {');
  const texts = [trim, scriptText('icon-nudge', { variant })];
  return openTrimPage(browser, { [HOME_URL]: body }, {
    variant, viewport, scripts: [], initScripts: [{ fn: pageSideInjector, arg: texts }],
  });
}

// A change made by the test in the page, then the microtasks after it (where
// the trim's observer answers); returns the number of box reads in between.
async function change(sp, action) {
  return sp.page.evaluate(async (source) => {
    const before = window.__OV_TEST_BOX_READS__.count;
    (0, eval)(source)();
    // One task later (a message: the paused fake clock holds timers back).
    await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { channel.port1.close(); resolve(); };
      channel.port2.postMessage(null);
    });
    return window.__OV_TEST_BOX_READS__.count - before;
  }, action);
}

const NUDGE_LIKE_WRITE = `() => {
  for (const icon of document.querySelectorAll('[data-ov-keep-btn="1"] i, [data-ov-keep-btn="1"] .anticon')) {
    icon.style.setProperty('left', '40px', 'important');
    icon.style.setProperty('transform', 'translateX(40px)', 'important');
  }
  for (const label of document.querySelectorAll('[data-ov-keep-btn="1"] span[data-ov-main-text]')) {
    label.style.setProperty('display', 'inline-block', 'important');
    label.style.setProperty('width', 'max-content', 'important');
  }
}`;
const PAGE_CHANGE = `() => {
  const li = document.createElement('li');
  li.className = 'ant-menu-item';
  li.textContent = '管理员';
  (document.querySelector('.ant-menu') || document.body).appendChild(li);
}`;
const OTHER_STYLE_CHANGE = `() => { document.body.style.setProperty('padding-top', '1px'); }`;

const PAGES = [
  { name: 'home, default variant', body: page(`<ul class="ant-menu"></ul>${homeBody()}`), variant: '3Dshape' },
  { name: 'home, legacy variant', body: page(`<ul class="ant-menu"></ul>${homeBody()}`), variant: 'kestrune' },
  { name: 'bench launcher page, 1k elements', body: generatePage('launcher-1k'), variant: '3Dshape', viewport: { width: 1280, height: 800 } },
];

for (const p of PAGES) {
  test('with the icon nudge: the same DOM as complete passes, and no complete pass for the nudge\'s writes: ' + p.name, async () => {
    const fast = await openBoth(p.body, p.variant, p.viewport, true);
    const full = await openBoth(p.body, p.variant, p.viewport, false);
    try {
      const steps = [
        ['timers', null], ['timers', null],
        ['nudge-like write', NUDGE_LIKE_WRITE], ['timers', null], ['nudge-like write', NUDGE_LIKE_WRITE],
        ['other element\'s style', OTHER_STYLE_CHANGE], ['page change', PAGE_CHANGE], ['nudge-like write', NUDGE_LIKE_WRITE],
      ];
      let writeBacks = 0;
      for (const [name, action] of steps) {
        if (action) {
          const [fastReads, fullReads] = [await change(fast, action), await change(full, action)];
          assert.ok(fullReads > 0, `${name}: the copy ran a complete pass`);
          if (name === 'nudge-like write' && fastReads === 0) writeBacks += 1;
          if (name !== 'nudge-like write') assert.ok(fastReads > 0, `${name}: a complete pass`);
        } else {
          // The nudge's own passes (every 1.2 s) and the trim's timer passes.
          await fast.clock.runFor(2400);
          await full.clock.runFor(2400);
        }
        assert.equal(await documentHtml(fast.page), await documentHtml(full.page), 'after ' + name);
      }
      // The first write after the page settled is answered by the write-back
      // (a later one may follow a timer pass that found the page unsettled).
      assert.ok(writeBacks >= 1, 'write-backs: ' + writeBacks);
    } finally {
      await fast.close();
      await full.close();
    }
  });
}
