// The launcher trim and the icon nudge do what their rules say on pages where
// a pass shortcut would change the result: a pseudo-element rule after a
// descendant combinator, the observer's pass after an icon-nudge pass (a
// complete pass, which sees the nudge's values), and the kept buttons of a
// same-origin frame, which that pass writes again.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchChromium, html, PRODUCT_ORIGIN } from '../harness/browser.mjs';
import { HOME_URL, openTrimPage, isTrimHidden, untouched, inlineStyle } from './launcher-trim-fixtures.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const BOTH_SCRIPTS = ['launcher-trim', 'icon-nudge'];

// A pseudo-element rule after a descendant combinator gives every descendant
// of .wrap the badge text; "*::before" is written by Chromium as "::before".
const DESCENDANT_PSEUDO_CASES = [
  ['.wrap ::after { content: "公测"; }', true],
  ['.wrap *::before { content: "公测"; }', true],
  ['.wrap > *::after { content: "公测"; }', true],
  ['.wrap::after { content: "公测"; }', false],
];

test('a pseudo-element rule after a descendant combinator hides the descendants it gives a badge text', async (t) => {
  for (const [rule, spanHidden] of DESCENDANT_PSEUDO_CASES) {
    const body = html('<p>今天你想做什么</p><div class="wrap" id="wrap"><span id="inner">hi</span></div>',
      { head: `<style>${rule}</style>` });
    const sp = await openTrimPage(browser, { [HOME_URL]: body });
    t.after(() => sp.close());
    await sp.clock.runFor(2100);
    assert.equal(await isTrimHidden(sp.page, '#inner'), spanHidden, rule);
  }
});

// Two kept buttons on a hidden body; the icon nudge writes the first one's
// icon at 40 px (80 px on screen) and the observer's pass right after sees
// that state: the icon's box widens the detached-badge area over a span at
// 230 px. The controls: a span at 200 px is outside the area in either
// state, one at 250 px inside it in either state.
const NUDGE_AREA_BODY = '<button style="visibility:visible;width:150px">上传文件</button>' +
  '<button style="visibility:visible;width:150px">上传文件</button>';
const NUDGE_AREA_PAGE = `<!doctype html><html><head><meta charset="utf-8"><title>fixture</title></head>` +
  `<body style="visibility:hidden;margin:0;padding:100px 0 0 300px">${NUDGE_AREA_BODY}</body></html>`;

async function settledNudgeAreaPage(t, left) {
  const sp = await openTrimPage(browser, { [HOME_URL]: NUDGE_AREA_PAGE }, { scripts: BOTH_SCRIPTS });
  t.after(() => sp.close());
  await sp.clock.runFor(6000);
  await sp.page.evaluate((x) => {
    document.body.insertAdjacentHTML('beforeend',
      `<span id="late" style="visibility:visible;position:absolute;left:${x}px;top:100px;width:40px;display:block">公测</span>`);
  }, left);
  return sp;
}

test('after the icon nudge writes, the observer runs a complete pass that sees its values', async (t) => {
  const sp = await settledNudgeAreaPage(t, 230);
  await sp.clock.runFor(1200);
  assert.ok(await isTrimHidden(sp.page, '#late'), 'hidden within one icon-nudge period');
});

test('spans outside the area or inside it in either state: left alone at 200 px, hidden at 250 px', async (t) => {
  for (const [left, hidden] of [[200, false], [250, true]]) {
    const sp = await settledNudgeAreaPage(t, left);
    await sp.clock.runFor(6000);
    assert.equal(await isTrimHidden(sp.page, '#late'), hidden, left + ' px');
    if (!hidden) assert.ok(await untouched(sp.page, '#late'), left + ' px');
  }
});

// Kept buttons in the top document and in a same-origin frame: the icon
// nudge writes 40 px on both; the observer's pass right after each nudge
// pass (started by the write in the top document) writes 50 px again on
// both, frame included.
const FRAME_URL = PRODUCT_ORIGIN + '/p/frame';
const KEPT_BUTTON = '<button style="display:flex;align-items:center;width:200px;height:44px"><i class="anticon" style="display:inline-block;width:16px;height:16px;background:#333"></i><span>上传文件</span></button>';

test('kept buttons of a same-origin frame have the trim\'s icon offset right after every icon-nudge pass', async (t) => {
  const top = html(`<h2>今天你想做什么</h2>${KEPT_BUTTON}<iframe src="/p/frame" style="width:600px;height:200px"></iframe>`);
  const sp = await openTrimPage(browser, { [HOME_URL]: top, [FRAME_URL]: html(KEPT_BUTTON) }, { scripts: BOTH_SCRIPTS });
  t.after(() => sp.close());
  const frame = sp.page.frames().find((f) => f.url() === FRAME_URL);
  assert.ok(frame, 'the frame is loaded');
  await sp.clock.runFor(2500);
  const seen = [];
  for (let i = 0; i < 6; i++) {
    // Each step ends right after an icon-nudge pass (every 1.2 s) and the
    // microtasks after it; 1.3 s keeps it apart from the trim's own timer.
    await sp.clock.runFor(1200);
    seen.push([(await inlineStyle(sp.page, 'button i')).left, (await inlineStyle(frame, 'button i')).left]);
  }
  assert.deepEqual(seen, Array(6).fill(['50px !important', '50px !important']));
});
