// Launcher trim: home actions, kept buttons (top document and frames) and
// home badges, in both product variants.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, PRODUCT_ORIGIN } from '../harness/browser.mjs';
import {
  HOME_URL, page, homeBody, wrapperBody, openTrimPage, BADGE_BODY, BADGE_CSS, inlineStyle, isTrimHidden, untouched, rect, documentHtml,
} from './launcher-trim-fixtures.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const VARIANTS = [
  { variant: '3Dshape', hidden: ['#m-review', '#m-craft', '#m-more'], kept: [['#m-design', '#b-design', '#i-design', '#l-design'], ['#m-upload', '#b-upload', '#i-upload', '#l-upload']], S: 50, M: 20 },
  { variant: 'kestrune', hidden: ['#m-design', '#m-craft', '#m-more'], kept: [['#m-review', '#b-review', '#i-review', '#l-review'], ['#m-upload', '#b-upload', '#i-upload', '#l-upload']], S: 40, M: 10 },
];

for (const v of VARIANTS) {
  test(`home page, ${v.variant}: modules hidden and kept, 260/220 px layout, icons 2×S right, module content M right`, async () => {
    const sp = await openTrimPage(browser, { [HOME_URL]: page(homeBody()) }, { variant: v.variant });
    try {
      await sp.clock.runFor(600);
      for (const sel of v.hidden) assert.ok(await isTrimHidden(sp.page, sel), sel + ' hidden');
      for (const [module, button, icon, label] of v.kept) {
        assert.equal(await untouched(sp.page, module).catch(() => false), false);
        assert.equal(await isTrimHidden(sp.page, module), false, module + ' kept');
        const m = await rect(sp.page, module);
        const b = await rect(sp.page, button);
        const i = await rect(sp.page, icon);
        const l = await rect(sp.page, label);
        const w = await rect(sp.page, `${button} > [data-ov-center-wrap="1"]`);
        assert.equal(m.width, 260);
        assert.equal(b.width, 220);
        assert.ok(b.height >= 40);
        // Centred in the module by auto margins, then moved M to the right.
        assert.equal(b.left - m.left, (260 - 220) / 2 + v.M);
        // The wrapper is centred in the button.
        assert.ok(Math.abs((w.left + w.right) / 2 - (b.left + b.right) / 2) < 1);
        assert.ok(Math.abs((w.top + w.bottom) / 2 - (b.top + b.bottom) / 2) < 1);
        // The icon's slot is 8 px gap before the label; it is drawn 2×S further right.
        assert.equal(Math.round(i.left - (l.left - 8 - i.width)), 2 * v.S);
        assert.equal(await sp.page.evaluate((s) => document.querySelector(s).getAttribute('data-ov-keep-btn'), button), '1');
      }
      const rule = await sp.page.evaluate(() => {
        const styles = document.querySelectorAll('#ov-keep-btn-pseudo-icon-nudge-style');
        return { count: styles.length, last: document.head.lastElementChild === styles[0], text: styles[0].textContent };
      });
      assert.equal(rule.count, 1);
      assert.ok(rule.last);
      assert.match(rule.text, new RegExp(`\\[data-ov-keep-btn="1"\\]::before, \\[data-ov-keep-btn="1"\\] \\*::before \\{[^}]*translateX\\(${v.S}px\\) !important`));
    } finally { await sp.close(); }
  });
}

test('three passes and more: one wrapper per kept button, one style element, the same DOM', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(homeBody()) });
  try {
    await sp.clock.runFor(600); // boot, load and 500 ms passes
    const first = await documentHtml(sp.page);
    await sp.clock.runFor(4000); // 1500, 2000 and 4000 ms passes
    const later = await documentHtml(sp.page);
    assert.equal(later, first);
    const counts = await sp.page.evaluate(() => ({
      wraps: [...document.querySelectorAll('button')].map((b) => b.querySelectorAll('[data-ov-center-wrap]').length),
      styles: document.querySelectorAll('style#ov-keep-btn-pseudo-icon-nudge-style').length,
    }));
    // design and upload buttons wrapped once; hidden modules' buttons not at all.
    assert.deepEqual(counts, { wraps: [1, 0, 0, 1, 0], styles: 1 });
    // A module child before the kept button: module shift, then the leading-element shift of step 6.
    assert.deepEqual(await inlineStyle(sp.page, '#lead-design'), {
      position: 'relative !important', left: '50px !important', transform: 'translateX(50px) !important',
      'margin-left': '0px !important', 'margin-right': '0px !important',
    });
    assert.equal((await inlineStyle(sp.page, '#b-design')).left, '20px !important');
  } finally { await sp.close(); }
});

// Every value a wrapper's style attribute holds, from the start: the old
// values of its style records, then its value now.
function pageSideStyleHistory() {
  const history = new Map();
  Object.defineProperty(window, '__OV_TEST_WRAP_STYLES__', {
    value: () => [...history].map(([el, values]) => ({ id: el.id || el.parentElement.id, values: [...values, el.getAttribute('style')] })),
  });
  new MutationObserver((records) => {
    for (const r of records) {
      if (!r.target.hasAttribute('data-ov-center-wrap')) continue;
      if (!history.has(r.target)) history.set(r.target, []);
      history.get(r.target).push(r.oldValue);
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'], attributeOldValue: true });
}

test('centring wrapper: width written once per pass, auto when it holds text and is a text element, else max-content', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(wrapperBody()) }, { initScripts: [{ fn: pageSideStyleHistory }] });
  try {
    await sp.clock.runFor(4100); // passes at boot, load, 500, 1500, 2000 and 4000 ms
    const wraps = Object.fromEntries((await sp.page.evaluate(() => window.__OV_TEST_WRAP_STYLES__())).map((w) => [w.id, w.values]));
    const widths = (id) => wraps[id].map((text) => (/(?:^|;)\s*width:\s*([^;]*)/.exec(text || '') || [])[1] || null);
    assert.deepEqual(Object.keys(wraps).sort(), ['a-icon', 'a-space', 'b-design', 'b-upload', 'em-wrap']);
    // Holds text: never max-content, not even between two writes of a pass.
    for (const id of ['b-design', 'b-upload']) {
      assert.deepEqual([...new Set(widths(id))], [null, 'auto !important'], id);
    }
    // No text, or no text element: max-content stands.
    for (const id of ['a-icon', 'a-space', 'em-wrap']) {
      assert.deepEqual([...new Set(widths(id))], [null, 'max-content !important'], id);
    }
    // Width keeps its place among the wrapper's declarations.
    const design = wraps['b-design'].at(-1);
    assert.match(design, /white-space: nowrap !important; width: auto !important; margin: 0px !important; pointer-events: none !important; text-align: center !important;$/);
  } finally { await sp.close(); }
});

test('page without the home title: kept buttons marked and shifted, backgrounds moved once, nothing resized', async () => {
  const bg = 'background-image:linear-gradient(red,red);display:inline-block;width:10px;height:10px';
  const body = `<div class="file-item" id="mod"><div><button id="up"><img id="up-icon" alt="" style="width:16px;height:16px"><span>上传文件</span>
      <span id="bg0" style="${bg};background-position-x:0%"></span><span id="bg50" style="${bg};background-position-x:50%"></span>
      <span id="bgcalc" style="${bg};background-position-x:calc(10% + 5px)"></span></button></div></div>
    <span id="twin" style="${bg};background-position-x:calc(10% + 5px)"></span>`;
  const sp = await openTrimPage(browser, { [HOME_URL]: page(body) });
  try {
    await sp.clock.runFor(600);
    const expectedCalc = await sp.page.evaluate(() => {
      const computed = getComputedStyle(document.getElementById('twin')).backgroundPositionX;
      const probe = document.createElement('span').style;
      probe.setProperty('background-position-x', `calc(${computed} + 50px)`);
      return probe.getPropertyValue('background-position-x');
    });
    const read = () => sp.page.evaluate(() => ['bg0', 'bg50', 'bgcalc'].map((id) => document.getElementById(id).style.getPropertyValue('background-position-x')));
    assert.deepEqual(await read(), ['50px', '100px', expectedCalc]);
    await sp.clock.runFor(6000);
    assert.deepEqual(await read(), ['50px', '100px', expectedCalc]);
    assert.equal(await sp.page.evaluate(() => document.getElementById('up').getAttribute('data-ov-keep-btn')), '1');
    assert.equal((await inlineStyle(sp.page, '#up-icon')).left, '50px !important');
    assert.equal(await sp.page.evaluate(() => document.querySelectorAll('[data-ov-center-wrap]').length), 0);
    assert.equal(await untouched(sp.page, '#mod'), true);
    assert.equal(await untouched(sp.page, '#up').catch(() => true), true);
    assert.equal(await sp.page.evaluate(() => !!document.getElementById('ov-keep-btn-pseudo-icon-nudge-style')), true);
  } finally { await sp.close(); }
});

test('frames: same-origin frames one and two levels deep get the keep attribute and shifts, nothing else', async () => {
  const frameButton = `<button id="fb"><i id="fi" style="display:inline-block;width:16px;height:16px"></i><span>上传文件</span></button>`;
  const fixtures = {
    [HOME_URL]: page(homeBody({ extra: `<iframe src="/f1.html" width="400" height="300"></iframe><iframe src="https://other.example/x.html"></iframe>` })),
    [PRODUCT_ORIGIN + '/f1.html']: page(`${frameButton}<iframe src="/f2.html" width="380" height="200"></iframe>`),
    [PRODUCT_ORIGIN + '/f2.html']: page(`${frameButton}<iframe src="/f3.html" width="360" height="100"></iframe>`),
    [PRODUCT_ORIGIN + '/f3.html']: page(frameButton),
    'https://other.example/x.html': page(frameButton),
  };
  const sp = await openTrimPage(browser, fixtures);
  try {
    await sp.clock.runFor(2100);
    const frame = (suffix) => sp.page.frames().find((f) => f.url().endsWith(suffix));
    for (const suffix of ['/f1.html', '/f2.html']) {
      const f = frame(suffix);
      const state = await f.evaluate(() => ({
        keep: document.getElementById('fb').getAttribute('data-ov-keep-btn'),
        wraps: document.querySelectorAll('[data-ov-center-wrap]').length,
        style: !!document.getElementById('ov-keep-btn-pseudo-icon-nudge-style'),
      }));
      assert.deepEqual(state, { keep: '1', wraps: 0, style: false }, suffix);
      assert.equal((await inlineStyle(f, '#fi')).transform, 'translateX(50px) !important');
      assert.equal(await untouched(f, '#fb'), true);
    }
    for (const suffix of ['/f3.html', 'other.example/x.html']) {
      const f = frame(suffix);
      assert.equal(await f.evaluate(() => document.getElementById('fb').hasAttribute('data-ov-keep-btn')), false, suffix);
      assert.equal(await untouched(f, '#fi'), true, suffix);
    }
    assert.equal(await sp.page.evaluate(() => document.querySelectorAll('[data-ov-center-wrap]').length), 2);
  } finally { await sp.close(); }
});


test('badges, default variant: in-button and detached badges hidden, the rest left alone', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(BADGE_BODY, { css: BADGE_CSS }) });
  try {
    await sp.clock.runFor(4100);
    for (const sel of ['#beta1', '#beta-more', '#kb2-label', '#tag-right', '#tag-abs', '#badge-abs', '#combo']) {
      assert.ok(await isTrimHidden(sp.page, sel), sel + ' hidden');
    }
    for (const sel of ['#kb1', '#kb2', '#kb1-label', '#tag-left', '#badge-flow', '#wide']) {
      assert.equal(await isTrimHidden(sp.page, sel), false, sel + ' stays');
    }
  } finally { await sp.close(); }
});

test('badges, legacy variant: no badge is touched', async () => {
  const sp = await openTrimPage(browser, { [HOME_URL]: page(BADGE_BODY, { css: BADGE_CSS }) }, { variant: 'kestrune' });
  try {
    await sp.clock.runFor(4100);
    const hidden = await sp.page.evaluate(() => [...document.querySelectorAll('*')].filter((e) => e.style.getPropertyPriority('display') === 'important' && e.style.display === 'none').map((e) => e.id));
    assert.deepEqual(hidden, []);
    // The legacy kept button is still marked.
    assert.equal(await sp.page.evaluate(() => document.getElementById('kb2').getAttribute('data-ov-keep-btn')), '1');
  } finally { await sp.close(); }
});
