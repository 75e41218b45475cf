// Icon nudge: installation, pass timing and the main-label split.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { scriptText, newShellPage } from '../harness/browser.mjs';
import {
  launchChromium, openNudged, advance, displacement, childRows, inlineStyle, page, HOME_URL,
  ICON_SHIFT, MAIN_TEXT_SHIFT, SECONDARY_TEXT_SHIFT, NO_SHIFT,
} from './icon-nudge-helpers.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const MAIN_PROPS = Object.keys(MAIN_TEXT_SHIFT);
const ICON_PROPS = Object.keys(ICON_SHIFT);

test('an exact "上传文件" label becomes one marked span, shifted 18 px left, and the icon before it moves', async () => {
  const sp = await openNudged(browser, `
    <div class="row"><em id="before">x</em><button class="action" id="b"><span class="icon" id="i"></span><span id="l">上传文件</span></button></div>`);
  try {
    assert.deepEqual(await childRows(sp, '#l'), [['span', '上传文件', '1']]);
    assert.equal(await sp.page.getAttribute('#l', 'data-ov-main-wrap-done'), '1');
    assert.deepEqual(await inlineStyle(sp, '#l > span', MAIN_PROPS), MAIN_TEXT_SHIFT);
    assert.deepEqual(await displacement(sp, '#l > span', ['transform']), { dx: -18, dy: 0 });
    // The icon gets the shift twice over (offset and transform): 80 px on screen.
    assert.deepEqual(await inlineStyle(sp, '#i', ICON_PROPS), ICON_SHIFT);
    assert.deepEqual(await displacement(sp, '#i'), { dx: 80, dy: 0 });
    // The label's text sat in a child of the button, so the element before the
    // button is shifted as well.
    assert.deepEqual(await inlineStyle(sp, '#before', ICON_PROPS), ICON_SHIFT);
    // Later passes find the span again and create nothing more.
    const markup = await sp.page.innerHTML('.row');
    await advance(sp, 3700);
    assert.equal(await sp.page.innerHTML('.row'), markup);
  } finally {
    await sp.close();
  }
});

test('a main keyword is cut out of its text: pieces, spans and marks', async () => {
  const cases = [
    {
      name: 'characters around the keyword stay text, white space, "<" and "&" included',
      markup: '<a href="#" id="t">  前 &lt;x&gt; &amp; 上传文件 后&amp;  </a>',
      rows: [['text', '  前 <x> & '], ['span', '上传文件', '1'], ['text', ' 后&  ']],
    },
    {
      name: 'both main keywords, each occurrence its own span',
      markup: '<button id="t">查看/评审模型与上传文件，上传文件</button>',
      rows: [['span', '查看/评审模型', '1'], ['text', '与'], ['span', '上传文件', '1'], ['text', '，'], ['span', '上传文件', '1']],
    },
    {
      name: 'keyword at the end, nothing after it',
      markup: '<span role="button" id="t">请 上传文件</span>',
      rows: [['text', '请 '], ['span', '上传文件', '1']],
    },
  ];
  const body = cases.map((c, i) => `<div class="row" id="c${i}">${c.markup.replace('id="t"', `id="t${i}"`)}</div>`).join('');
  // What the first pass over the parsed page makes of the text: evaluated at
  // document start (an empty document) and at load, so exactly one pass has
  // seen the text. (A second pass probes left of the second keyword, finds
  // the first keyword's span and gives it the icon shift.)
  const sp = await openNudged(browser, body, { injectAt: ['commit', 'load'] });
  try {
    for (const [i, c] of cases.entries()) {
      assert.deepEqual(await childRows(sp, `#t${i}`), c.rows, c.name);
      assert.equal(await sp.page.getAttribute(`#t${i}`, 'data-ov-main-wrap-done'), '1', c.name);
      const spans = await sp.page.$$(`#t${i} > span`);
      for (const [k] of spans.entries()) {
        assert.deepEqual(await inlineStyle(sp, `#t${i} > span:nth-of-type(${k + 1})`, MAIN_PROPS), MAIN_TEXT_SHIFT, c.name);
      }
    }
    // "<" and "&" are characters of text nodes, not markup.
    assert.equal(await sp.page.evaluate(() => document.querySelectorAll('#t0 *').length), 1);
  } finally {
    await sp.close();
  }
});

test('"查看模型" is not split, yet the probe, the second line and the sibling shifts apply', async () => {
  const sp = await openNudged(browser, `
    <div class="row"><button class="action" id="b">
      <span class="x"><span class="y"><i class="icon" id="probe-icon"></i></span></span><span class="z"><span class="w"><b id="l">查看模型</b></span></span>
    </button></div>
    <div class="row"><button class="action" id="b2"><i class="icon" id="sib-icon"></i><span id="l2">评审模型</span><span class="sub" id="s2">  第二行   说明 </span></button></div>`);
  try {
    assert.equal(await sp.page.evaluate(() => document.querySelectorAll('[data-ov-main-text], [data-ov-main-wrap-done]').length), 0);
    assert.deepEqual(await childRows(sp, '#l'), [['text', '查看模型']]);
    // Only the probe reaches this icon: it is no previous sibling of the label
    // or of the label's parent, but it is drawn right before the text.
    assert.deepEqual(await inlineStyle(sp, '#probe-icon', ICON_PROPS), ICON_SHIFT);
    assert.deepEqual(await inlineStyle(sp, '#sib-icon', ICON_PROPS), ICON_SHIFT);
    // The second line is replaced by a marked span with its collapsed text.
    assert.deepEqual(await childRows(sp, '#s2'), [['span', '第二行 说明', '1']]);
    assert.deepEqual(await inlineStyle(sp, '#s2 > span', MAIN_PROPS), SECONDARY_TEXT_SHIFT);
    assert.deepEqual(await displacement(sp, '#s2 > span', ['transform']), { dx: -8, dy: 0 });
  } finally {
    await sp.close();
  }
});

test('the probe looks 6 to 32 px left of the text and no further', async () => {
  // The icon (20 px) ends `gap` px before the text (the button's own area in
  // between); the probe is the only way to the icon.
  const gaps = [[0, true], [12, true], [25, true], [33, false], [60, false]];
  const body = gaps.map(([gap], i) => `
    <div class="row"><button class="action"><span><span><i class="icon" id="i${i}"></i></span></span><span style="margin-left:${gap}px"><span><b>查看模型</b></span></span></button></div>`).join('');
  const sp = await openNudged(browser, body);
  try {
    for (const [i, [gap, shifted]] of gaps.entries()) {
      assert.deepEqual(await inlineStyle(sp, `#i${i}`, ICON_PROPS), shifted ? ICON_SHIFT : NO_SHIFT, `gap ${gap}px`);
    }
  } finally {
    await sp.close();
  }
});

test('a parent already marked as split, whose spans the page removed, is not split again', async () => {
  const sp = await openNudged(browser, `<div class="row"><button class="action" id="b"><span id="l">上传文件</span></button></div>`);
  try {
    assert.deepEqual(await childRows(sp, '#l'), [['span', '上传文件', '1']]);
    // The page rebuilds the label's content.
    await sp.page.evaluate(() => { document.getElementById('l').textContent = '上传文件'; });
    await advance(sp, 2500);
    assert.deepEqual(await childRows(sp, '#l'), [['text', '上传文件']]);
    assert.deepEqual(await inlineStyle(sp, '#l', MAIN_PROPS), Object.fromEntries(MAIN_PROPS.map((p) => [p, ''])));
  } finally {
    await sp.close();
  }
});

test('passes run at evaluation, on load, at 600 and 1800 ms and every 1200 ms', async () => {
  const sp = await newShellPage(browser, {
    fixtures: { [HOME_URL]: page('<div class="row" id="host"><button id="b0">上传文件</button></div>') },
    clock: true,
  });
  try {
    await sp.goto(HOME_URL);
    const text = scriptText('icon-nudge');
    // Evaluated in a parsed page, the first pass runs before evaluation returns.
    const splitAtOnce = await sp.page.evaluate(`${text}\n;document.querySelector('#b0').getAttribute('data-ov-main-wrap-done')`);
    assert.equal(splitAtOnce, '1');

    const addButton = (id) => sp.page.evaluate((id) => {
      const b = document.createElement('button');
      b.id = id;
      b.textContent = '上传文件';
      document.getElementById('host').append(b);
    }, id);
    const isSplit = (id) => sp.page.evaluate((id) => document.getElementById(id).hasAttribute('data-ov-main-wrap-done'), id);

    // Pass times after evaluation: 600, 1200, 1800, 2400, 3600.
    let now = 0;
    for (const [id, due] of [['b1', 600], ['b2', 1200], ['b3', 1800], ['b4', 2400], ['b5', 3600]]) {
      await addButton(id);
      await advance(sp, due - 1 - now);
      assert.equal(await isSplit(id), false, `${id} before ${due} ms`);
      await advance(sp, 1);
      assert.equal(await isSplit(id), true, `${id} at ${due} ms`);
      now = due;
    }
  } finally {
    await sp.close();
  }
});

test('a second evaluation in the same document changes nothing and starts no timers', async () => {
  const sp = await openNudged(browser, `<div class="row"><button class="action" id="b"><span class="icon"></span><span id="l">上传文件</span></button></div>`);
  try {
    const timersStarted = await sp.page.evaluate((text) => {
      let started = 0;
      const realTimeout = window.setTimeout;
      const realInterval = window.setInterval;
      window.setTimeout = function (...args) { started++; return realTimeout.apply(this, args); };
      window.setInterval = function (...args) { started++; return realInterval.apply(this, args); };
      document.getElementById('l').insertAdjacentHTML('beforeend', '<em id="late">上传文件</em>');
      (0, eval)(text);
      window.setTimeout = realTimeout;
      window.setInterval = realInterval;
      return started;
    }, scriptText('icon-nudge'));
    assert.equal(timersStarted, 0);
    // Nothing ran: the late label is still unsplit.
    assert.deepEqual(await childRows(sp, '#late'), [['text', '上传文件']]);
    assert.equal(await sp.page.evaluate(() => window.__OV_AGGRESSIVE_ICON_NUDGE_V1__), true);
  } finally {
    await sp.close();
  }
});
