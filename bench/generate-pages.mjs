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

export const PAGE_SIZES = { '1k': 1000, '10k': 10000, '50k': 50000 };
export const PAGE_KINDS = ['launcher', 'app'];
export const PAGE_NAMES = PAGE_KINDS.flatMap((kind) => Object.keys(PAGE_SIZES).map((size) => `${kind}-${size}`));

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

export function generatePage(name) {
  const [kind, size] = name.split('-');
  const target = PAGE_SIZES[size];
  if (!target || !PAGE_KINDS.includes(kind)) throw new Error('unknown page ' + name);
  const body = kind === 'launcher' ? launcherPage(target) : appPage(target);
  return `<!doctype html><html><head><meta charset="utf-8"><title>${name}</title><style>${CSS}</style></head><body>${body}</body></html>`;
}

export function writePages(dir) {
  mkdirSync(dir, { recursive: true });
  const written = [];
  for (const name of PAGE_NAMES) {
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
