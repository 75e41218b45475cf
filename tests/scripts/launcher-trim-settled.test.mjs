// The launcher trim and the icon nudge together, as the shell runs them: the
// nudge writes values the trim owns (icon offsets and transforms, label
// display and width), and every change the trim's observer sees, the nudge's
// writes included, starts a complete pass of the trim, also on a page that
// has settled, and that pass writes the trim's icon offset back.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, scriptText } from '../harness/browser.mjs';
import { generatePage } from '../../bench/generate-pages.mjs';
import { HOME_URL, page, homeBody, openTrimPage } from './launcher-trim-fixtures.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// Evaluates the script texts in order at DOM ready and after "load", as the
// shell does, and counts the box reads (every complete pass of the trim
// reads boxes; nothing else in these pages does).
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

async function openBoth(body, variant, viewport) {
  const texts = [scriptText('launcher-trim', { variant }), scriptText('icon-nudge', { variant })];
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
  test('with the icon nudge: every change, the nudge\'s writes on a settled page included, starts a complete pass: ' + p.name, async () => {
    const sp = await openBoth(p.body, p.variant, p.viewport);
    try {
      const steps = [
        ['timers', null], ['timers', null],
        ['nudge-like write', NUDGE_LIKE_WRITE], ['timers', null], ['nudge-like write', NUDGE_LIKE_WRITE],
        ['other element\'s style', OTHER_STYLE_CHANGE], ['page change', PAGE_CHANGE], ['nudge-like write', NUDGE_LIKE_WRITE],
      ];
      for (const [name, action] of steps) {
        if (action) {
          assert.ok(await change(sp, action) > 0, `${name}: a complete pass`);
          // The observer's pass wrote the trim's icon offset back.
          const lefts = await sp.page.evaluate(() => Array.from(
            document.querySelectorAll('[data-ov-keep-btn="1"] i, [data-ov-keep-btn="1"] .anticon'), (icon) => icon.style.getPropertyValue('left')));
          assert.ok(lefts.length > 0 && lefts.every((left) => left === (p.variant === 'kestrune' ? '40px' : '50px')), `${name}: ${lefts}`);
        } else {
          // The nudge's own passes (every 1.2 s) and the trim's timer passes.
          await sp.clock.runFor(2400);
        }
      }
    } finally {
      await sp.close();
    }
  });
}
