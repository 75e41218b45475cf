// Icon nudge: which elements are targets, which texts are second lines, and
// what happens to a hidden target.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchChromium, openNudged, childRows, inlineStyle, advance,
  ICON_SHIFT, NO_SHIFT, SECONDARY_TEXT_SHIFT,
} from './icon-nudge-helpers.mjs';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

const ICON_PROPS = Object.keys(ICON_SHIFT);

test('clickable-like elements with a short keyword text are targets', async () => {
  // Each candidate holds "上传文件" directly, so it is split exactly when the
  // candidate itself is a target.
  const x = (n) => 'x'.repeat(n);
  const cases = [
    ['button', '<button id="t">上传文件</button>', true],
    ['link without href', '<a id="t">上传文件</a>', true],
    ['role button', '<div role="button" id="t">上传文件</div>', true],
    ['plain div', '<div id="t">上传文件</div>', false],
    ['tabindex -1', '<div tabindex="-1" id="t">上传文件</div>', true],
    ['"BTN" in the class, upper case', '<div class="Upload-BTN" id="t">上传文件</div>', true],
    ['"Button" inside a class word', '<div class="myButtonBox" id="t">上传文件</div>', true],
    ['inline click handler', '<div onclick="void 0" id="t">上传文件</div>', true],
    ['assigned click handler', '<div id="t" data-assign-onclick>上传文件</div>', true],
    ['click listener only', '<div id="t" data-add-listener>上传文件</div>', false],
    ['pointer cursor', '<div style="cursor: pointer" id="t">上传文件</div>', true],
    ['pointer cursor inherited', '<div style="cursor: pointer"><p id="t">上传文件</p></div>', true],
    ['80 characters once white space is collapsed', `<button id="t">   上传文件      ${x(75)}   </button>`, true],
    ['81 characters', `<button id="t">上传文件 ${x(76)}</button>`, false],
    ['80 across nodes, white space at their edges', `<button id="t">  上传文件 <b>  </b><i> ${x(75)}</i>\n</button>`, true],
    ['81 across nodes, white space at their edges', `<button id="t">  上传文件 <b>  </b><i> ${x(76)}</i>\n</button>`, false],
    ['80 across nodes, no space between them', `<button id="t">上传文件<b>${x(76)}</b></button>`, true],
    ['81 across nodes, no space between them', `<button id="t">上传文件<b>${x(77)}</b></button>`, false],
    ['81 with the only space at the end of a node', `<button id="t">上传文件 <b>${x(76)}</b></button>`, false],
  ];
  const body = cases.map(([, markup], i) => `<div class="row">${markup.replace('id="t"', `id="t${i}"`)}</div>`).join('') + `
    <script>
      document.querySelectorAll('[data-assign-onclick]').forEach((el) => { el.onclick = function () {}; });
      document.querySelectorAll('[data-add-listener]').forEach((el) => el.addEventListener('click', () => {}));
    </script>`;
  const sp = await openNudged(browser, body);
  try {
    for (const [i, [name, , isTarget]] of cases.entries()) {
      const split = await sp.page.getAttribute(`#t${i}`, 'data-ov-main-wrap-done');
      assert.equal(split, isTarget ? '1' : null, name);
    }
  } finally {
    await sp.close();
  }
});

test('an element over 80 characters is no target, a clickable element inside it is', async () => {
  const sp = await openNudged(browser, `
    <div class="row"><button class="action" id="outer"><i class="icon" id="i1"></i>${'y'.repeat(77)}<span role="button" id="inner">上传文件</span></button></div>
    <div class="row"><button class="action" id="outer2"><i class="icon" id="i2"></i><b id="l2">上传文件</b>${'z'.repeat(77)}</button></div>`);
  try {
    assert.deepEqual(await childRows(sp, '#inner'), [['span', '上传文件', '1']]);
    assert.equal(await sp.page.getAttribute('#inner', 'data-ov-main-wrap-done'), '1');
    // Nothing inside the long button is clickable-like on its own: untouched.
    assert.deepEqual(await childRows(sp, '#l2'), [['text', '上传文件']]);
    assert.deepEqual(await inlineStyle(sp, '#i2', ICON_PROPS), NO_SHIFT);
  } finally {
    await sp.close();
  }
});

// The second line's position is set by the fixture before "load", relative to
// the label: `data-line-offset` = top of the second line's text minus bottom of
// the label's text, in px.
const LINE_OFFSET_SCRIPT = `<script>
  document.addEventListener('DOMContentLoaded', () => {
    const box = (node) => { const r = document.createRange(); r.selectNodeContents(node); return r.getBoundingClientRect(); };
    for (const b of document.querySelectorAll('[data-line-offset]')) {
      const label = b.querySelector('.label').firstChild;
      const line = b.querySelector('.second');
      const delta = Number(b.dataset.lineOffset) - (box(line.firstChild).top - box(label).bottom);
      line.style.position = 'relative';
      line.style.top = delta + 'px';
    }
  });
</script>`;

test('second lines: short, below the label and in a smaller font', async () => {
  const cases = [
    ['12 px line below', '<span class="second sub">第二行</span>', true],
    ['32 characters', `<span class="second sub">${'s'.repeat(32)}</span>`, true],
    ['33 characters', `<span class="second sub">${'s'.repeat(33)}</span>`, false],
    ['same font size', '<span class="second sub" style="font-size: 16px">第二行</span>', false],
    ['larger font', '<span class="second sub" style="font-size: 20px">第二行</span>', false],
    ['beside the label, same line', '<span class="second" style="font-size: 12px">旁边</span>', false],
    ['starts 1 px above the label bottom', '<span class="second sub" data-offset="-1">第二行</span>', true],
    ['starts 3 px above the label bottom', '<span class="second sub" data-offset="-3">第二行</span>', false],
    ['label font size reads 0: larger line still taken', '<span class="second sub" style="font-size: 20px">第二行</span>', true, 'font-size: 0'],
    ['keyword text is never a second line', '<span class="second sub">评审模型</span>', false],
  ];
  const body = cases.map(([, second, , labelStyle], i) => {
    const offset = /data-offset="(-?\d+)"/.exec(second);
    const attr = offset ? ` data-line-offset="${offset[1]}"` : '';
    return `<div class="row"><button class="action" id="b${i}"${attr}><span class="label" style="${labelStyle || ''}">查看模型</span>${second.replace('class="second', `id="s${i}" class="second`)}</button></div>`;
  }).join('');
  const sp = await openNudged(browser, body, { head: LINE_OFFSET_SCRIPT });
  try {
    for (const [i, [name, second, wrapped]] of cases.entries()) {
      const text = /<span[^>]*>([^<]*)<\/span>/.exec(second)[1];
      const rows = await childRows(sp, `#s${i}`);
      assert.deepEqual(rows, wrapped ? [['span', text, '1']] : [['text', text]], name);
      if (wrapped) assert.deepEqual(await inlineStyle(sp, `#s${i} > span`, Object.keys(SECONDARY_TEXT_SHIFT)), SECONDARY_TEXT_SHIFT, name);
    }
    // A wrapped line is recognised later and not wrapped again.
    const markup = await sp.page.innerHTML('body');
    await advance(sp, 2500);
    assert.equal(await sp.page.innerHTML('body'), markup);
  } finally {
    await sp.close();
  }
});

test('a hidden target is split and its siblings shifted; probe and second line are skipped', async () => {
  const sp = await openNudged(browser, `
    <div class="row"><em id="before">x</em><button class="action" id="b" style="display: none"><span><i class="icon" id="probe-only"></i></span><span><span id="l">上传文件</span></span><span class="sub" id="s">说明</span></button></div>`);
  try {
    assert.deepEqual(await childRows(sp, '#l'), [['span', '上传文件', '1']]);
    // #l's parent follows the icon's span: that span is #l's parent's previous sibling.
    assert.deepEqual(await inlineStyle(sp, '#b > span:first-child', ICON_PROPS), ICON_SHIFT);
    assert.deepEqual(await inlineStyle(sp, '#probe-only', ICON_PROPS), NO_SHIFT);
    assert.deepEqual(await childRows(sp, '#s'), [['text', '说明']]);
  } finally {
    await sp.close();
  }
});
