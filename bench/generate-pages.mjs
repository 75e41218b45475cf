// Generates the benchmark pages for the page scripts, deterministically.
//
//   node bench/generate-pages.mjs            writes bench/pages/*.html
//
// Two kinds of page, each at about 1,000, 10,000 and 50,000 elements:
// - launcher-*: the remote launcher's home page with everything the page
//   scripts look for: sidebar entries to hide, the beta banner, a top bar,
//   the home title and its five action modules with "公测" badges, and a long
//   list of recent-file cards (a few with badges, some in hidden tabs);
// - app-*: a busy application page (toolbar, model tree, property grid, status
//   bar) with none of those keywords.

import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const PAGE_SIZES = { '1k': 1000, '10k': 10000, '16k': 16000, '50k': 50000 };
export const PAGE_KINDS = ['launcher', 'app'];
export const PAGE_NAMES = PAGE_KINDS.flatMap((kind) => ['1k', '10k', '50k'].map((size) => `${kind}-${size}`));

// Launcher pages with what makes the page scripts' shortcuts fall back to
// slower paths, one kind each (any size: `latin-10k`, `content-1k`, ...):
// - latin:   Latin text with "x" in file names (".x_t"), descriptions and
//            the style sheet's "px", beside a few "Close" labels;
// - content: ::before/::after rules whose content is attr(), var() or a
//            counter, and a style sheet from another origin (unreadable);
// - rules:   16,000 CSS rules in the page's style sheets;
// - classes: class names that hold a badge hint inside a longer word
//            ("photo", "stage", "renew", "attachment") and nested open shadow
//            roots;
// - mixed:   all of the above together.
export const FALLBACK_KINDS = ['latin', 'content', 'rules', 'classes', 'mixed'];
export const FALLBACK_PAGE_NAMES = FALLBACK_KINDS.map((kind) => `${kind}-10k`);

// The style sheet of another origin that the content pages link; serve it
// from CROSS_ORIGIN_SHEET_URL (text/css) or the page has no such sheet.
export const CROSS_ORIGIN_SHEET_URL = 'https://cdn.orvane-static.net/theme/launcher.css';
export const CROSS_ORIGIN_SHEET = '.file-card .ops::after { content: ""; } .ant-avatar { border: 1px solid #ddd; }';

const CSS = `
  html, body { margin: 0; height: 100%; }
  body { font: 13px/18px sans-serif; }
  .ant-layout { display: flex; height: 100vh; }
  .ant-layout-sider { width: 200px; flex: none; overflow: auto; background: #f5f5f5; }
  .ant-menu { list-style: none; margin: 0; padding: 0; }
  .ant-menu-item, .ant-menu-submenu-title { padding: 8px 16px; cursor: pointer; }
  .main { flex: 1; display: flex; flex-direction: column; overflow: auto; min-width: 0; }
  .beta-banner { height: 40px; display: flex; align-items: center; justify-content: center; background: #fffbe6; position: relative; }
  .beta-banner .banner-close { position: absolute; right: 12px; top: 8px; }
  .top-bar { height: 48px; flex: none; display: flex; align-items: center; justify-content: space-between; padding: 0 16px; border-bottom: 1px solid #ddd; }
  .ant-avatar { display: inline-block; width: 28px; height: 28px; border-radius: 14px; background: #ccc; }
  .home { padding: 16px 24px; }
  .ant-row { display: flex; flex-wrap: wrap; gap: 16px; }
  .ant-col { width: 180px; }
  .action-btn { display: flex; align-items: center; gap: 6px; width: 170px; height: 44px; position: relative; }
  .action-btn .anticon { display: inline-block; width: 16px; height: 16px; background: #1677ff; }
  .action-btn .badge { position: absolute; top: -6px; right: -6px; font-size: 10px; }
  .recent { display: grid; grid-template-columns: repeat(auto-fill, 180px); gap: 12px; margin-top: 16px; }
  .file-card { border: 1px solid #eee; padding: 6px; }
  .file-card .thumb { height: 60px; background-image: linear-gradient(#eef, #ccd); }
  .file-card .meta { display: flex; gap: 4px; flex-wrap: wrap; }
  .tag { display: inline-block; padding: 0 4px; border: 1px solid #ccc; font-size: 11px; }
  .toolbar { display: flex; flex-wrap: wrap; gap: 2px; padding: 4px; border-bottom: 1px solid #ddd; }
  .tool-btn { width: 28px; height: 28px; display: inline-flex; align-items: center; justify-content: center; }
  .workspace { flex: 1; display: flex; min-height: 0; }
  .tree { width: 260px; overflow: auto; border-right: 1px solid #ddd; }
  .tree ul { list-style: none; margin: 0; padding-left: 12px; }
  .canvas { flex: 1; background: #222; }
  .props { width: 300px; overflow: auto; }
  .prop-row { display: flex; justify-content: space-between; padding: 2px 6px; }
  .status-bar { height: 24px; display: flex; gap: 12px; padding: 0 8px; border-top: 1px solid #ddd; }
`;

// A tiny deterministic pseudo-random sequence.
function sequence(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

function countElements(markup) {
  return (markup.match(/<[a-z][^>]*>/g) || []).length;
}

function sidebar() {
  const entries = ['首页', '我的文件', '最近打开', '共享给我', '回收站', '团队空间', '模型库', '标准件库', '帮助中心'];
  return `
  <aside class="ant-layout-sider">
    <ul class="ant-menu" role="menu">
      ${entries.map((t, i) => `<li class="ant-menu-item" role="menuitem" data-i="${i}"><i class="anticon"></i><span>${t}</span></li>`).join('')}
      <li class="ant-menu-item" role="menuitem"><i class="anticon"></i><span>管理员</span></li>
      <li class="ant-menu-submenu"><div class="ant-menu-submenu-title" role="menuitem"><span>应用搭建</span></div>
        <ul class="ant-menu-sub" style="display:none"><li class="ant-menu-item"><span>产品研发管理</span></li><li class="ant-menu-item"><span>流程配置</span></li></ul></li>
    </ul>
  </aside>`;
}

function homeModules() {
  const modules = [
    ['新建3D设计', true], ['查看/评审模型', false], ['新建3D工艺', true], ['上传文件', false], ['更多任务', false],
  ];
  return `
      <h2>今天你想做什么</h2>
      <div class="ant-row">
        ${modules.map(([label, beta]) => `<div class="ant-col"><div class="ant-card"><button class="action-btn" type="button"><span class="anticon" aria-hidden="true"></span><span class="label">${label}</span>${beta ? '<span class="badge tag">公测</span>' : ''}</button></div></div>`).join('')}
      </div>`;
}

function fileCard(index, random) {
  const beta = index % 97 === 5 ? '<span class="tag">公测</span>' : '';
  const kind = ['零件', '装配', '工程图'][index % 3];
  return `<div class="file-card"><div class="thumb"></div><div class="meta"><span class="name">模型_${index}.prt</span><span class="kind tag">${kind}</span>${beta}<span class="time">${1 + Math.floor(random() * 28)} 天前</span></div><div class="ops"><a href="#f${index}" class="op">打开</a><a href="#s${index}" class="op">分享</a></div></div>`;
}

function launcherPage(target) {
  const random = sequence(7);
  const head = `
  <div class="ant-layout" id="app">
    ${sidebar()}
    <div class="main">
      <div class="beta-banner"><span>ORVANE 3D CAD公测中，欢迎反馈</span><button class="banner-close" type="button" aria-label="关闭">×</button></div>
      <header class="top-bar"><span class="logo">ORVANE</span><input placeholder="搜索文件"><span class="ant-flex user"><span class="ant-avatar"></span><span>张工</span></span></header>
      <section class="home">
        ${homeModules()}`;
  const tail = `
      </section>
    </div>
  </div>`;
  let used = countElements(head + tail) + 4;
  const visibleCards = [];
  const hiddenCards = [];
  let index = 0;
  const perCard = countElements(fileCard(0, sequence(1)));
  while (used + perCard <= target) {
    const card = fileCard(index, random);
    // Every fourth card sits in a hidden tab, as inactive tab panes do.
    (index % 4 === 3 ? hiddenCards : visibleCards).push(card);
    used += perCard;
    index += 1;
  }
  return `${head}
        <div class="recent">${visibleCards.join('\n')}</div>
        <div class="tab-pane" style="display:none"><div class="recent">${hiddenCards.join('\n')}</div></div>${tail}`;
}

function treeNodes(count, random, depth = 0) {
  const items = [];
  let used = 0;
  let i = 0;
  while (used < count) {
    const childCount = depth < 3 && random() < 0.3 ? Math.min(count - used - 3, 3 + Math.floor(random() * 12)) : 0;
    if (childCount > 3) {
      const inner = treeNodes(childCount, random, depth + 1);
      items.push(`<li><span class="node"><i class="caret"></i><span class="label">Body_${depth}_${i}</span></span><ul>${inner.markup}</ul></li>`);
      used += 5 + inner.used;
    } else {
      items.push(`<li><span class="node"><i class="feature-icon"></i><span class="label">Feature_${depth}_${i}</span></span></li>`);
      used += 4;
    }
    i += 1;
  }
  return { markup: items.join(''), used };
}

function appPage(target) {
  const random = sequence(11);
  const tools = Array.from({ length: 40 }, (_, i) => `<button class="tool-btn" title="tool ${i}"><i class="tool-icon"></i></button>`).join('');
  const fixed = countElements(tools) + 30;
  const treeCount = Math.floor((target - fixed) / 2);
  const rowCount = Math.floor((target - fixed - treeCount) / 4);
  const tree = treeNodes(treeCount, random);
  const rows = Array.from({ length: rowCount }, (_, i) => `<div class="prop-row ant-flex"><span class="key">参数 ${i}</span><span class="value">${(random() * 100).toFixed(2)}</span><i class="unit">mm</i></div>`).join('');
  return `
  <div class="ant-layout" id="app" style="flex-direction:column">
    <header class="top-bar"><span class="logo">ORVANE</span><span class="doc-title">装配体_001.asm</span><span class="ant-flex user"><span class="ant-avatar"></span><span>张工</span></span></header>
    <div class="toolbar">${tools}</div>
    <div class="workspace">
      <div class="tree"><ul>${tree.markup}</ul></div>
      <div class="canvas"><canvas width="300" height="200"></canvas></div>
      <div class="props">${rows}</div>
    </div>
    <footer class="status-bar"><span>就绪</span><span>单位: mm</span><span class="ant-flex">坐标 0, 0, 0</span></footer>
  </div>`;
}

const LATIN_WORDS = ['assembly', 'flex', 'box', 'index', 'export', 'max', 'next', 'axis', 'matrix', 'mixed',
  'sketch', 'draft', 'extrude', 'fillet', 'shell', 'offset', 'pattern', 'mirror', 'hole', 'thread'];

function latinCard(index, random) {
  const words = Array.from({ length: 6 }, () => LATIN_WORDS[Math.floor(random() * LATIN_WORDS.length)]);
  const ext = ['.x_t', '.x_b', '.step', '.prt', '.sldprt'][index % 5];
  const close = index % 211 === 7 ? '<span class="hint">Close preview</span>' : '';
  return `<div class="file-card"><div class="thumb"></div><div class="meta"><span class="name">Part_${index}${ext}</span>` +
    `<span class="desc">${words.join(' ')}</span>${close}</div><div class="ops"><a href="#f${index}" class="op">Open</a><a href="#x${index}" class="op">Export</a></div></div>`;
}

const CONTENT_CSS = `
  .file-card .name::before { content: attr(data-kind); font-size: 10px; }
  .file-card .time::after { content: var(--suffix, ""); }
  .recent { counter-reset: card; } .file-card { counter-increment: card; }
  .file-card .ops::before { content: counter(card); display: none; }
  .ant-avatar::after { content: env(safe-area-inset-top, ""); }`;

function manyRules(count) {
  const rules = [];
  for (let i = 0; i < count; i++) {
    rules.push(`.r${i} .c${i % 97} > .item-${i % 13}:not(.off) { margin-left: ${i % 7}px; color: #${(i * 2654435761 >>> 8).toString(16).padStart(6, '0').slice(0, 6)}; }`);
  }
  return rules.join('\n');
}

const CLASS_HINT_WORDS = ['photo', 'stage', 'renew', 'attachment', 'shotgun', 'vintage', 'newsfeed', 'trialog'];

function classesCard(index) {
  const word = CLASS_HINT_WORDS[index % CLASS_HINT_WORDS.length];
  return `<div class="file-card ${word}-card"><div class="${word}-thumb thumb"></div><div class="meta"><span class="name">模型_${index}.prt</span><span class="${word}-label">${index}</span></div></div>`;
}

// Nested open shadow roots (declarative), each holding a small card list.
function shadowHost(depth, index) {
  const inner = depth > 1 ? shadowHost(depth - 1, index) : '';
  return `<div class="widget-host"><template shadowrootmode="open"><style>.w { padding: 2px; } .w .stage-mark { width: 6px; }</style>` +
    `<div class="w"><span class="stage-mark"></span><span class="photo-name">组件 ${index}.${depth}</span>${inner}</div></template></div>`;
}

// A launcher page of `target` elements with the given fallback features.
function fallbackPage(kind, target) {
  const all = kind === 'mixed';
  const latin = all || kind === 'latin';
  const content = all || kind === 'content';
  const rules = all || kind === 'rules';
  const classes = all || kind === 'classes';
  let extra = '';
  if (latin) extra += `<p class="notice">Drag .x_t or .step files here; max 200 MB per file, export as xlsx. <button class="tip-close" aria-label="Close tip">x</button></p>`;
  if (classes) extra += Array.from({ length: 40 }, (_, i) => shadowHost(3, i)).join('');
  // The launcher page fills the rest, cards of the kind's own form included.
  const random = sequence(13);
  let cards = '';
  let used = countElements(extra) + 40;
  let index = 0;
  const base = launcherPage(Math.max(300, Math.floor(target / 3)));
  used += countElements(base);
  while (used < target) {
    const card = latin ? latinCard(index, random) : classes ? classesCard(index) : fileCard(index, random).replace('<span class="name">', `<span class="name" data-kind="${['零件', '装配'][index % 2]}">`);
    cards += card;
    used += countElements(card);
    index += 1;
  }
  const body = base.replace('<div class="recent">', `${extra}<div class="recent">${cards}`);
  let head = `<style>${CSS}${content ? CONTENT_CSS : ''}</style>`;
  if (content) head += `<link rel="stylesheet" href="${CROSS_ORIGIN_SHEET_URL}">`;
  if (rules) head += `<style>${manyRules(16000)}</style>`;
  return { head, body };
}

export function generatePage(name) {
  const [kind, size] = name.split('-');
  const target = PAGE_SIZES[size];
  if (!target || !(PAGE_KINDS.includes(kind) || FALLBACK_KINDS.includes(kind))) throw new Error('unknown page ' + name);
  let head = `<style>${CSS}</style>`;
  let body;
  if (kind === 'launcher') body = launcherPage(target);
  else if (kind === 'app') body = appPage(target);
  else ({ head, body } = fallbackPage(kind, target));
  return `<!doctype html><html><head><meta charset="utf-8"><title>${name}</title>${head}</head><body>${body}</body></html>`;
}

export function writePages(dir) {
  mkdirSync(dir, { recursive: true });
  const written = [];
  for (const name of [...PAGE_NAMES, 'launcher-16k', ...FALLBACK_PAGE_NAMES]) {
    const file = path.join(dir, name + '.html');
    writeFileSync(file, generatePage(name));
    written.push(file);
  }
  return written;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'pages');
  for (const file of writePages(dir)) console.log(file);
}
