// Icon nudge: the shipped script's shortcuts change no result.
//
// The shipped script skips a root whose whole text holds no keyword, takes
// its candidate elements from the ancestors of the text nodes that hold a
// keyword (instead of reading the text content of every element), stops
// walking up at the first ancestor over the length limit, reads an element's
// text only as far as the length limit needs, keeps each root's candidates
// from pass to pass until its mutation observer sees a change of nodes or
// text, and does not write a
// declaration that is already in place with the same value and priority. The reference model in
// icon-nudge-reference.js does none of that. Both run on the same pages, with
// the same page changes between passes, and must leave the same markup in
// every reachable tree after every pass.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { newShellPage, scriptText } from '../harness/browser.mjs';
import { launchChromium, page, pageSnapshot, advance, HOME_URL, PRODUCT_ORIGIN, BUTTON_CSS } from './icon-nudge-helpers.mjs';
import { prng } from './random-launcher-pages.mjs';

const REFERENCE_TEXT = readFileSync(new URL('./icon-nudge-reference.js', import.meta.url), 'utf8');
const SHIPPED_TEXT = scriptText('icon-nudge');
const FRAME_URL = PRODUCT_ORIGIN + '/p/frame';

let browser;
before(async () => { browser = await launchChromium(); });
after(async () => { await browser?.close(); });

// ---- random pages -----------------------------------------------------------

const TEXT_BITS = ['上传文件', '查看/评审模型', '查看模型', '评审模型', '上传', '文件', '说明', '第二行',
  ' ', '  ', '\n  ', '\u00a0', '\u3000', 'x', '<', '&', 'Lorem ipsum dolor sit amet', '查看/评审模型上传文件'];
const TAGS = ['div', 'span', 'span', 'button', 'a', 'b', 'p', 'i', 'em', 'label'];
const CLASSES = ['', '', '', 'btn', 'Upload-BTN', 'myButton', 'icon', 'label', 'sub'];
const PRESET_STYLES = [
  'position: relative !important; transform: translateX(40px) !important; left: 40px !important',
  'position: relative; transform: translateX(40px); left: 40px',
  'transform: translateX(50px) !important; left: 50px !important; position: relative !important',
  'margin-left: 0 !important',
  'margin: 0 !important; padding: 0px !important; display: inline-block !important',
];

function randomText(rand) {
  let text = '';
  const n = 1 + Math.floor(rand() * 3);
  for (let i = 0; i < n; i++) text += TEXT_BITS[Math.floor(rand() * TEXT_BITS.length)];
  if (rand() < 0.1) text += ' '.repeat(40) + 'y'.repeat(Math.floor(rand() * 90));
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
}

function randomTree(rand, depth) {
  let out = '';
  const children = depth > 4 ? 0 : Math.floor(rand() * 4);
  for (let i = 0; i < children + 1; i++) {
    if (rand() < 0.35) { out += randomText(rand); continue; }
    const tag = TAGS[Math.floor(rand() * TAGS.length)];
    const attrs = [];
    const cls = CLASSES[Math.floor(rand() * CLASSES.length)];
    if (cls) attrs.push(`class="${cls}"`);
    if (rand() < 0.1) attrs.push(`tabindex="${rand() < 0.5 ? '-1' : '0'}"`);
    if (rand() < 0.05) attrs.push('role="button"');
    if (rand() < 0.05) attrs.push('onclick="void 0"');
    const style = [];
    if (rand() < 0.1) style.push('cursor: pointer');
    if (rand() < 0.05) style.push('display: none');
    if (rand() < 0.2) style.push('display: block');
    if (rand() < 0.3) style.push(`font-size: ${[0, 12, 14, 16, 20][Math.floor(rand() * 5)]}px`);
    if (rand() < 0.1) style.push(PRESET_STYLES[Math.floor(rand() * PRESET_STYLES.length)]);
    if (style.length) attrs.push(`style="${style.join('; ')}"`);
    if (tag === 'a' && rand() < 0.5) attrs.push('href="#"');
    out += `<${tag}${attrs.length ? ' ' + attrs.join(' ') : ''}>${randomTree(rand, depth + 1)}</${tag}>`;
  }
  return out;
}

function randomPages(seed) {
  const rand = prng(seed);
  const sections = () => Array.from({ length: 6 }, () => `<div class="row">${randomTree(rand, 0)}</div>`).join('');
  const shadow = sections();
  const top = page(`${sections()}
    <div id="host"></div>
    <iframe id="frame" src="${FRAME_URL}" width="800" height="600"></iframe>
    <script>
      const root = document.getElementById('host').attachShadow({ mode: 'open' });
      root.innerHTML = '<style>' + document.querySelector('style').textContent + '</style>' + ${JSON.stringify(shadow)};
    </script>`);
  return { [HOME_URL]: top, [FRAME_URL]: page(sections()) };
}

// A hand-written page with the cases the shortcuts must get right.
const EDGE_PAGE = page(`
  <div class="row"><button class="action"><i class="icon"></i>上传<b>文件</b></button></div>
  <div class="row" style="cursor: pointer"><div><span><i class="icon"></i><span>上传文件</span><span class="sub">说明</span></span></div></div>
  <div class="row"><button>${' \n'.repeat(60)}上传文件${' \t'.repeat(60)}</button></div>
  <div class="row"><button>${'上传文件 '.repeat(16)}</button><button>${'上传文件 '.repeat(17)}</button></div>
  <div class="row"><a href="#"><i class="icon"></i><span>查看/评审模型</span><span class="sub">  a   b  </span></a></div>
  <div class="row"><button><style>/* 查看模型 */</style><i class="icon" style="position: relative; left: 40px"></i><span>评审模型</span></button></div>
  <div class="row"><div tabindex="-1"><span style="transform: translateX(50px) !important; left: 50px !important; position: relative !important">i</span><span>上传文件</span></div></div>
  <div class="row"><div class="BTN" style="display: none"><i></i><span>上传文件</span><span class="sub">说明</span></div></div>
`);

// Changes a page might make between passes, the same in both runs.
function changePage({ seed, round }) {
  let a = (seed * 7919 + round * 104729) >>> 0;
  const rand = () => { a = (Math.imul(a, 1664525) + 1013904223) >>> 0; return a / 4294967296; };
  const docs = [document, document.getElementById('frame')?.contentDocument].filter(Boolean);
  const host = document.getElementById('host');
  const roots = [...docs, ...(host && host.shadowRoot ? [host.shadowRoot] : [])];
  for (const root of roots) {
    const all = root.querySelectorAll('body *, .row *, .row');
    if (!all.length) continue;
    for (let k = 0; k < 6; k++) {
      const el = all[Math.floor(rand() * all.length)];
      const action = Math.floor(rand() * 6);
      if (action === 0) el.textContent = ['上传文件', ' 查看模型 ', '上传文件 和 查看/评审模型', '说明'][Math.floor(rand() * 4)];
      if (action === 1) el.querySelectorAll('[data-ov-main-text]').forEach((s) => s.remove());
      if (action === 2) ['position', 'left', 'transform'].forEach((p, i) => el.style.setProperty(p, ['relative', '50px', 'translateX(50px)'][i], 'important'));
      if (action === 3) el.insertAdjacentHTML('beforeend', '<button class="action"><i class="icon"></i><span>上传文件</span><span class="sub">新的</span></button>');
      if (action === 4) el.style.setProperty('display', el.style.display === 'none' ? 'block' : 'none');
      if (action === 5) el.style.setProperty('transform', 'translateX(40px)');
    }
  }
}

// Changes that the kept candidates must notice, the same in both runs: a
// text node's data changed in place (no child list record), a shadow root
// attached to an element already in the page (no record at all), a shadow
// host removed, an element replaced by a new one, a keyword button moved
// into a frame's document.
function changePageLater({ round }) {
  const frameDoc = document.getElementById('frame')?.contentDocument;
  const rows = (doc) => Array.from(doc.querySelectorAll('.row'));
  const textNodes = (root) => {
    const out = [];
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) if (!/^(script|style)$/.test(node.parentElement?.localName)) out.push(node);
    return out;
  };
  const KEYWORD = /上传文件|查看模型|评审模型/;
  const inButton = (node) => node.parentElement?.closest('button, a') && !KEYWORD.test(node.parentElement.closest('button, a').textContent);
  if (round === 1) {
    // Only text data changed in place, no node added or removed: a keyword
    // appears in a button's text, another text loses its keyword.
    const texts = textNodes(document.body);
    const plain = texts.find(inButton);
    if (plain) plain.data = '上传文件';
    const withKeyword = texts.filter((node) => KEYWORD.test(node.data) && node !== plain);
    if (withKeyword.length) withKeyword[withKeyword.length - 1].data = '说明';
  }
  if (round === 2) {
    // A shadow root attached to a row already in the page, an element
    // replaced by a new one, and a text of the first shadow root changed in
    // place.
    const late = rows(document)[2];
    late.id = 'late-host';
    late.attachShadow({ mode: 'open' }).innerHTML = '<button class="action"><i class="icon"></i><span>上传文件</span><span class="sub">稍后</span></button>';
    rows(document)[1].replaceWith(document.createRange().createContextualFragment('<div class="row"><button class="action"><i class="icon"></i><span>查看模型</span><span class="sub">新</span></button></div>'));
    const shadowTexts = textNodes(document.getElementById('host').shadowRoot);
    const plain = shadowTexts.find(inButton) || shadowTexts[0];
    if (plain) plain.data = '查看/评审模型';
  }
  if (round === 3) {
    // The late shadow host goes; a frame text and a top text gain a keyword
    // in place.
    document.getElementById('late-host').remove();
    if (frameDoc) {
      const plain = textNodes(frameDoc.body).find(inButton);
      if (plain) plain.data = '上传文件';
    }
    const plain = textNodes(document.body).find(inButton);
    if (plain) plain.data = ' 上传文件 ';
  }
}

async function runOne(scriptTextToRun, fixtures, seed, change = changePage) {
  const sp = await newShellPage(browser, { fixtures, clock: true });
  try {
    // Injected as the shell injects it: evaluated in the top document at DOM
    // ready and again after "load" (where it finds its marker).
    await sp.addInitScript((text) => {
      if (window.top !== window) return;
      const evaluate = () => { (0, eval)(text); };
      window.addEventListener('DOMContentLoaded', evaluate);
      window.addEventListener('load', evaluate);
    }, scriptTextToRun);
    await sp.goto(HOME_URL);
    const snapshots = [await pageSnapshot(sp)];
    for (let round = 1; round <= 3; round++) {
      await sp.page.evaluate(change, { seed, round });
      await advance(sp, 1200);
      snapshots.push(await pageSnapshot(sp));
    }
    return snapshots;
  } finally {
    await sp.close();
  }
}

async function assertSameResults(fixtures, seed, label, change = changePage) {
  const shipped = await runOne(SHIPPED_TEXT, fixtures, seed, change);
  const reference = await runOne(REFERENCE_TEXT, fixtures, seed, change);
  assert.ok(shipped[0].join('').includes('data-ov-main-text'), `${label}: the pages hold work for the script`);
  for (let i = 0; i < shipped.length; i++) {
    assert.deepEqual(shipped[i], reference[i], `${label}: after pass round ${i}`);
  }
}

test('hand-written edge cases: same markup as the reference after every pass', async () => {
  await assertSameResults({ [HOME_URL]: EDGE_PAGE, [FRAME_URL]: page('') }, 1, 'edge page');
});

test('random pages with frames and shadow roots: same markup as the reference after every pass', async () => {
  for (const seed of [11, 12, 13]) {
    await assertSameResults(randomPages(seed), seed, `seed ${seed}`);
  }
});

test('changes of text in place, late shadow roots and replaced elements: same markup as the reference after every pass', async () => {
  for (const seed of [21, 22]) {
    await assertSameResults(randomPages(seed), seed, `seed ${seed}`, changePageLater);
  }
});

test('a settled page gets no style writes and no mutation records from a pass', async () => {
  const sp = await newShellPage(browser, {
    fixtures: { [HOME_URL]: page(`<div class="row"><button class="action"><i class="icon"></i><span>上传文件</span><span class="sub">说明</span></button>
      <a href="#"><i class="icon"></i><span>查看模型</span></a></div>`, { css: BUTTON_CSS }) },
    clock: true,
    scripts: ['icon-nudge'],
  });
  try {
    await sp.goto(HOME_URL);
    await advance(sp, 1200);
    const counts = await sp.page.evaluate(() => {
      const counts = { setProperty: 0, records: 0 };
      const real = CSSStyleDeclaration.prototype.setProperty;
      CSSStyleDeclaration.prototype.setProperty = function (...args) { counts.setProperty++; return real.apply(this, args); };
      new MutationObserver((records) => { counts.records += records.length; })
        .observe(document, { subtree: true, attributes: true, childList: true, characterData: true });
      window.__counts = counts;
      return counts;
    });
    assert.deepEqual(counts, { setProperty: 0, records: 0 });
    await advance(sp, 1200);
    assert.deepEqual(await sp.page.evaluate(() => window.__counts), { setProperty: 0, records: 0 });
    // A value someone else changed is written back.
    await sp.page.evaluate(() => document.querySelector('i.icon').style.setProperty('left', '50px', 'important'));
    await advance(sp, 1200);
    const after = await sp.page.evaluate(() => ({ ...window.__counts, left: document.querySelector('i.icon').style.left }));
    assert.equal(after.left, '40px');
    // The page's own write and the script's one write back.
    assert.equal(after.setProperty, 2);
  } finally {
    await sp.close();
  }
});
