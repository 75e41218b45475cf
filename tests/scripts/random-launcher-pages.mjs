// Seeded random differential check of the launcher trim and the icon nudge.
//
// A seed gives a launcher-like page and a sequence of changes made after it
// settles. The shipped scripts (injected as the shell injects them: at DOM
// ready and after "load") and the reference passes (launcher-trim-reference.js
// and icon-nudge-reference.js, the plain reading of the rules, scheduled here
// as the rules schedule them) run on the page in two browser contexts side by
// side, under fake clocks paused at the same instant, so both see the same
// timers. The whole DOM (attributes with the style text, texts, open shadow
// roots, same-origin frames) is compared at fixed moments: after load, right
// after icon-nudge passes, after the trim's timer passes, and after each change.
//
//   import { comparePage, generateCase } from './random-launcher-pages.mjs';
//   const result = await comparePage(browser, seed, variant);
//   // { seed, variant, moments, steps, difference: null | { moment, shipped, reference } }

import { readFileSync } from 'node:fs';
import { newShellPage, PRODUCT_ORIGIN } from '../harness/browser.mjs';

const PAGE_URL = PRODUCT_ORIGIN + '/p/home';
const FRAME_URL = PRODUCT_ORIGIN + '/p/frame';
const INNER_FRAME_URL = PRODUCT_ORIGIN + '/p/inner-frame';
const VIEWPORT = { width: 1280, height: 800 };
const TRIM_REFERENCE = readFileSync(new URL('./launcher-trim-reference.js', import.meta.url), 'utf8');
const NUDGE_REFERENCE = readFileSync(new URL('./icon-nudge-reference.js', import.meta.url), 'utf8');

// ---- seeded random numbers ----------------------------------------------------

export function prng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = (rand, list) => list[Math.floor(rand() * list.length)];
const chance = (rand, p) => rand() < p;
const between = (rand, low, high) => low + Math.floor(rand() * (high - low + 1));

// ---- page parts -----------------------------------------------------------------

const SIDEBAR_TEXTS = ['产品研发管理', '管理员', '应用搭建', '模型库', '设置', '管<b>理</b>员', '应用&nbsp;搭建', '产品研发　管理'];
const BANNER_TEXTS = ['ORVANE 3D CAD公测中', 'CAD公测中', 'ORVANE&nbsp;3D CAD<span>公测中</span>', '欢迎使用', 'Export the .x_t file'];
const CLOSE_CONTROLS = [
  '<span class="close">关闭</span>', '<button>×</button>', '<i>x</i>', '<span>Close</span>', '<span class="icon-close"></span>',
  '<span class="X-mark">a</span>', '<i aria-label=" Close ">b</i>', '<span aria-label="关闭"></span>', '<b>clo<i>se</i></b>', '<span>ok</span>',
];
const MODULE_TEXTS = ['新建3D设计', '查看/评审模型', '新建3D工艺', '上传文件', '更多任务', '查看模型', '评审模型', '打开项目'];
const CLICKABLE_OPEN = [
  ['<button class="act">', '</button>'], ['<a class="act" href="#m">', '</a>'], ['<div class="act" role="button">', '</div>'],
  ['<div class="act" style="cursor:pointer">', '</div>'], ['<span class="act" tabindex="0">', '</span>'], ['<div class="act" onclick="">', '</div>'],
  ['<div class="act">', '</div>'],
];
const ICONS = [
  '<i class="anticon"></i>', '<span class="icon"></span>', '<svg width="16" height="16"><rect width="16" height="16"/></svg>',
  '<img alt="" width="16" height="16">', '<span class="bg-icon"></span>', '',
];
const SECOND_LINES = ['', '', '<span class="sub">说明文字</span>', '<p class="sub">第二行 x</p>'];
const BADGE_CLASSES = ['badge', 'tag', 'corner-mark', 'beta', 'Tag-x', 'new-flag', 'hot', ''];
const BADGE_TEXTS = ['公测', '公测中', 'NEW', '新', '公测活动说明', ''];
const PSEUDO_RULES = [
  '.wrap ::after { content: "公测"; }',
  '.wrap *::before { content: "公测"; }',
  '.wrap > *::after { content: "公测"; }',
  '.pa::after { content: attr(data-label); }',
  '.pv::before { content: var(--badge, ""); } .pv-on { --badge: "公测"; }',
  '.lbl-after::after { content: "公测"; }',
  '.act::before { content: ""; }',
  'li::marker { content: counter(list-item) ". "; }',
  '.beta::after { content: "\\516c\\6d4b"; }',
];
const LATIN = ['Export the .x_t file, max 2 px', 'flex box x', 'Lorem ipsum dolor sit amet', 'Close the box', 'x'];

function sidebar(rand) {
  const items = [];
  for (let i = between(rand, 2, 6); i > 0; i--) items.push(`<li class="ant-menu-item">${pick(rand, SIDEBAR_TEXTS)}</li>`);
  return `<aside style="position:fixed;left:0;top:0;bottom:0;width:${between(rand, 120, 220)}px"><ul class="ant-menu">${items.join('')}</ul></aside>`;
}

function banner(rand) {
  const position = pick(rand, ['', 'position:fixed;left:0;right:0;top:0;', 'position:sticky;top:0;', 'position:absolute;top:60px;left:0;right:0;']);
  const control = pick(rand, CLOSE_CONTROLS).replace(/^<(\w+)/,
    `<$1 style="position:absolute;right:${between(rand, 4, 20)}px;top:8px;width:${between(rand, 16, 40)}px;height:20px"`);
  return `<div class="strip" style="${position}height:${between(rand, 20, 60)}px;width:${pick(rand, ['auto', '50%', '90%'])}">` +
    `${pick(rand, BANNER_TEXTS)} ${control}</div>`;
}

function badge(rand) {
  const cls = pick(rand, BADGE_CLASSES);
  const floating = chance(rand, 0.5) ? `position:absolute;left:${between(rand, 0, 900)}px;top:${between(rand, 0, 500)}px;` : '';
  const size = `display:inline-block;width:${between(rand, 10, 120)}px;height:${between(rand, 10, 40)}px`;
  const extra = chance(rand, 0.3) ? ' data-label="公测"' : '';
  return `<span class="${cls}${chance(rand, 0.2) ? ' pa' : ''}${chance(rand, 0.2) ? ' pv pv-on' : ''}"${extra} style="${floating}${size}">${pick(rand, BADGE_TEXTS)}</span>`;
}

function module(rand) {
  const [open, close] = pick(rand, CLICKABLE_OPEN);
  const icon = pick(rand, ICONS);
  const label = `<span${chance(rand, 0.2) ? ' class="lbl-after"' : ''}>${pick(rand, MODULE_TEXTS)}</span>`;
  const inside = chance(rand, 0.8) ? icon + label : label + icon;
  const badges = chance(rand, 0.4) ? badge(rand) : '';
  return `<div class="ant-col">${open}${inside}${pick(rand, SECOND_LINES)}${badges}${close}</div>`;
}

function home(rand) {
  const modules = [];
  for (let i = between(rand, 2, 6); i > 0; i--) modules.push(module(rand));
  const title = chance(rand, 0.85) ? '<h2 id="title">今天你想做什么</h2>' : '<h2>欢迎</h2>';
  const wrap = chance(rand, 0.5) ? `<div class="wrap"><span>hi</span>${badge(rand)}</div>` : '';
  return `<div id="home" style="padding:${between(rand, 0, 60)}px ${between(rand, 0, 300)}px">${title}` +
    `<div class="ant-row">${modules.join('')}</div>${wrap}</div>`;
}

function shadowHost(rand, depth) {
  const inner = [module(rand), badge(rand), chance(rand, 0.3) ? banner(rand) : ''].join('');
  const nested = depth < 2 && chance(rand, 0.5) ? shadowHost(rand, depth + 1) : '';
  return `<div class="host"><template shadowrootmode="open"><style>${pick(rand, PSEUDO_RULES)}</style>${inner}${nested}</template></div>`;
}

function manyRules(rand) {
  const rules = [];
  const n = pick(rand, [0, 0, 200, 3000]);
  for (let i = 0; i < n; i++) {
    rules.push(i % 97 === 0 ? `.r${i} .q${i}::after { content: "公测"; }` : `.r${i} > .q${i} { margin: ${i % 5}px; }`);
  }
  return rules.join('\n');
}

const BASE_CSS = `
  html, body { margin: 0; height: 100%; }
  body { min-height: 100vh; font: 14px/20px sans-serif; }
  .ant-row { display: flex; gap: 16px; flex-wrap: wrap; }
  .ant-col { width: 170px; }
  .act { display: flex; align-items: center; gap: 6px; width: 160px; height: 44px; padding: 0 10px; border: 0; background: #eee; }
  .anticon, .icon { display: inline-block; width: 16px; height: 16px; background-color: #333; }
  .bg-icon { display: inline-block; width: 16px; height: 16px; background-image: linear-gradient(red, blue); background-position: 2px 0; }
  .sub { font-size: 12px; margin: 0; }
  .box { overflow: auto; height: 80px; width: 300px; }
`;

function frameDocument(rand, nested) {
  const inner = nested ? `<iframe src="${INNER_FRAME_URL}" style="width:400px;height:150px"></iframe>` : '';
  return `<!doctype html><html><head><meta charset="utf-8"><style>${BASE_CSS}</style></head><body>${module(rand)}${badge(rand)}${inner}</body></html>`;
}

// One page and its change sequence for a seed: { fixtures, steps }.
export function generateCase(seed) {
  const rand = prng(seed);
  const parts = [];
  if (chance(rand, 0.7)) parts.push(sidebar(rand));
  for (let i = between(rand, 0, 2); i > 0; i--) parts.push(banner(rand));
  parts.push(home(rand));
  for (let i = between(rand, 0, 4); i > 0; i--) parts.push(badge(rand));
  if (chance(rand, 0.4)) parts.push(`<p>${pick(rand, LATIN)}</p>`);
  if (chance(rand, 0.4)) parts.push(shadowHost(rand, 0));
  if (chance(rand, 0.3)) parts.push(`<div class="box"><div style="height:400px">${module(rand)}</div></div>`);
  const frame = chance(rand, 0.3);
  const nestedFrame = frame && chance(rand, 0.5);
  if (frame) parts.push(`<iframe src="${FRAME_URL}" style="width:600px;height:200px"></iframe>`);
  const rules = [];
  for (let i = between(rand, 0, 3); i > 0; i--) rules.push(pick(rand, PSEUDO_RULES));
  rules.push(manyRules(rand));
  const bodyStyle = chance(rand, 0.2) ? ' style="visibility:hidden"' : '';
  const html = `<!doctype html><html><head><meta charset="utf-8"><title>launcher</title><style>${BASE_CSS}${rules.join('\n')}</style></head>` +
    `<body${bodyStyle}>${parts.join('\n')}</body></html>`;
  const fixtures = { [PAGE_URL]: html };
  if (frame) fixtures[FRAME_URL] = frameDocument(rand, nestedFrame);
  if (nestedFrame) fixtures[INNER_FRAME_URL] = frameDocument(rand, false);

  const steps = [];
  for (let i = between(rand, 2, 6); i > 0; i--) steps.push(change(rand));
  return { fixtures, steps };
}

// A change made in both pages at the same clock instant; `pickAt` chooses an
// element by its index in the list of all elements of the body.
function change(rand) {
  const pickAt = rand();
  const wait = pick(rand, [0, 100, 700, 1200, 2100]);
  switch (between(rand, 0, 9)) {
    case 0: return { kind: 'add', pickAt, html: pick(rand, [badge(rand), module(rand), banner(rand), `<div class="wrap"><span>hi</span></div>`]), wait };
    case 1: return { kind: 'remove', pickAt, wait };
    case 2: return { kind: 'text', pickAt, text: pick(rand, [...MODULE_TEXTS, ...BADGE_TEXTS, ...SIDEBAR_TEXTS.slice(0, 3), 'x']), wait };
    case 3: return { kind: 'class', pickAt, name: pick(rand, [...BADGE_CLASSES.filter(Boolean), 'wrap', 'close', 'pv-on']), wait };
    case 4: return { kind: 'style', pickAt, style: pick(rand, ['position:absolute;left:230px;top:100px;width:40px', 'display:none', 'width:300px', 'visibility:visible', 'left:40px;position:relative']), wait };
    case 5: return { kind: 'shadow', pickAt, html: module(rand) + badge(rand), wait };
    case 6: return { kind: 'rule', rule: pick(rand, PSEUDO_RULES), wait };
    case 7: return { kind: 'resize', size: pick(rand, [{ width: 1000, height: 700 }, { width: 1280, height: 800 }, { width: 800, height: 1000 }]), wait };
    case 8: return { kind: 'scroll', top: between(rand, 0, 300), wait };
    default: return { kind: 'timers', wait: pick(rand, [1200, 2000, 2400]) };
  }
}

// ---- in the page --------------------------------------------------------------------

function pageSideChange(step) {
  const elements = Array.from(document.body ? document.body.querySelectorAll('*') : []);
  const target = elements.length ? elements[Math.floor(step.pickAt * elements.length)] : document.body;
  switch (step.kind) {
    case 'add': (target || document.body).insertAdjacentHTML('beforeend', step.html); break;
    case 'remove': if (target) target.remove(); break;
    case 'text': if (target) target.textContent = step.text; break;
    case 'class': if (target) target.classList.toggle(step.name); break;
    case 'style': if (target) target.setAttribute('style', step.style); break;
    case 'shadow':
      if (target && !target.shadowRoot) {
        try { target.attachShadow({ mode: 'open' }).innerHTML = step.html; } catch (error) { /* not a host element */ }
      }
      break;
    case 'rule': {
      const sheet = document.styleSheets[0];
      if (sheet) {
        for (const rule of step.rule.split(/(?<=\})\s*/).filter(Boolean)) sheet.insertRule(rule, sheet.cssRules.length);
      }
      break;
    }
    case 'scroll': for (const box of document.querySelectorAll('.box')) box.scrollTop = step.top; break;
    default: break;
  }
}

// The whole DOM: elements with their attributes (in name order), texts, open
// shadow roots and the documents of same-origin frames.
function pageSideSnapshot() {
  const out = [];
  const walk = (node, depth) => {
    const pad = ' '.repeat(depth);
    if (node.nodeType === 3) { out.push(pad + JSON.stringify(node.data)); return; }
    if (node.nodeType !== 1 && node.nodeType !== 9 && node.nodeType !== 11) return;
    if (node.nodeType === 1) {
      // Attributes by name: their order tells only which was first set.
      const attrs = Array.from(node.attributes, (a) => `${a.name}=${JSON.stringify(a.value)}`).sort().join(' ');
      out.push(`${pad}<${node.localName} ${attrs}>`);
      if (node.shadowRoot) { out.push(pad + '#shadow'); walk(node.shadowRoot, depth + 1); }
      if (node.localName === 'iframe') {
        let doc = null;
        try { doc = node.contentDocument; } catch (error) { doc = null; }
        if (doc) { out.push(pad + '#frame ' + doc.URL); walk(doc, depth + 1); }
      }
    }
    for (let child = node.firstChild; child; child = child.nextSibling) walk(child, depth + 1);
  };
  walk(document, 0);
  return out.join('\n');
}

// The reference passes, scheduled as the rules schedule them, evaluated by
// the shell's injector at the same two moments as the shipped scripts.
// Launcher trim: a pass at boot, on every delivery of an observer on the root
// element (child lists, subtree, attributes), at "load", 500 and 1,500 ms
// after boot and every 2,000 ms. The records of a pass's own changes are
// discarded when it ends; a pass in which page code ran (the click handlers
// of a close control) is followed by one more, which sees what that code
// changed. Icon nudge: the reference model installs its own timers.
function pageSideReference({ trim, nudge, variant }) {
  if (window.top !== window) return;
  let clicked = false;
  window.addEventListener('click', () => { clicked = true; }, true);
  const evaluate = () => {
    if (!window.__OV_TEST_REFERENCE_TRIM__) {
      window.__OV_TEST_REFERENCE_TRIM__ = true;
      window.__OV_REFERENCE_VARIANT__ = variant;
      (0, eval)(trim);
      const pass = window.__OV_REFERENCE_TRIM_PASS__;
      let observer = null;
      const run = () => {
        for (let i = 0; i < 20; i++) {
          clicked = false;
          pass();
          if (observer) observer.takeRecords();
          if (!clicked) return;
        }
      };
      run();
      const root = document.documentElement || document.body;
      observer = new MutationObserver(run);
      observer.observe(root, { childList: true, subtree: true, attributes: true });
      window.addEventListener('load', run);
      setTimeout(run, 500);
      setTimeout(run, 1500);
      setInterval(run, 2000);
    }
    try { (0, eval)(nudge); } catch (error) { /* ignored, as by the shell */ }
  };
  window.addEventListener('DOMContentLoaded', evaluate);
  window.addEventListener('load', evaluate);
}

// ---- running one case ------------------------------------------------------------------

async function openSide(browser, fixtures, variant, reference) {
  const sp = await newShellPage(browser, {
    fixtures, clock: true, viewport: VIEWPORT, variant,
    scripts: reference ? [] : ['launcher-trim', 'icon-nudge'],
  });
  if (reference) await sp.addInitScript(pageSideReference, { trim: TRIM_REFERENCE, nudge: NUDGE_REFERENCE, variant });
  await sp.goto(PAGE_URL);
  return sp;
}

// Compares the two sides on one seed; stops at the first difference.
export async function comparePage(browser, seed, variant) {
  const { fixtures, steps } = generateCase(seed);
  const shipped = await openSide(browser, fixtures, variant, false);
  const reference = await openSide(browser, fixtures, variant, true);
  const sides = [shipped, reference];
  let moments = 0;
  const compareNow = async (moment) => {
    moments += 1;
    const [a, b] = await Promise.all(sides.map((sp) => sp.page.evaluate(pageSideSnapshot)));
    return a === b ? null : { moment, shipped: a, reference: b };
  };
  const runFor = async (ms) => { for (const sp of sides) await sp.clock.runFor(ms); };
  try {
    let difference = await compareNow('after load');
    // Installation at clock start: the nudge's passes at 600, 1,200, 1,800,
    // 2,400 ... ms; the trim's at 500, 1,500, 2,000, 4,000 ... ms.
    for (const [at, ms] of [['600 ms (icon nudge)', 600], ['1,200 ms (icon nudge)', 600], ['1,500 ms (trim)', 300],
      ['2,400 ms (icon nudge)', 900], ['4,000 ms (trim)', 1600], ['6,000 ms (both)', 2000]]) {
      if (difference) break;
      await runFor(ms);
      difference = await compareNow('at ' + at);
    }
    for (let i = 0; i < steps.length && !difference; i++) {
      const step = steps[i];
      if (step.kind === 'resize') {
        for (const sp of sides) await sp.page.setViewportSize(step.size);
      } else if (step.kind !== 'timers') {
        for (const sp of sides) await sp.page.evaluate(pageSideChange, step);
      }
      difference = await compareNow(`change ${i + 1} (${step.kind}), at once`);
      if (!difference && step.wait) {
        await runFor(step.wait);
        difference = await compareNow(`change ${i + 1} (${step.kind}), ${step.wait} ms later`);
      }
    }
    return { seed, variant, moments, steps: steps.length, difference };
  } finally {
    await shipped.close();
    await reference.close();
  }
}

// The first line where two snapshots part, with a few lines around it.
export function firstDifference(difference) {
  const a = difference.shipped.split('\n');
  const b = difference.reference.split('\n');
  let i = 0;
  while (i < a.length && a[i] === b[i]) i++;
  return `${difference.moment}: line ${i + 1}\n  shipped:   ${a.slice(Math.max(0, i - 2), i + 3).join('\n             ')}\n` +
    `  reference: ${b.slice(Math.max(0, i - 2), i + 3).join('\n             ')}`;
}
