// Benchmark of the three page scripts together, in Chromium, evaluated as the
// shell evaluates them: single-tab guard, launcher trim and icon nudge, in
// that order, at DOM ready and again at load (not a test; no pass/fail).
//
//   node bench/page-scripts.bench.mjs [--pages launcher-16k,latin-10k,...] [--press-page app-10k]
//                                     [--variant 3Dshape] [--samples 9] [--idle-seconds 10]
//                                     [--baseline <git revision>]
//
// Every figure is printed beside the straightforward form of the same work
// measured in the same run, on the same page, as a ratio (the machine's load
// changes absolute times, much less the ratios):
// - idle script share: time spent in the scripts' timer, observer and
//   listener callbacks per wall-clock time over an idle window (after the
//   page settled), in % of one core; beside it the share the straightforward
//   trim pass alone would take on the trim's and the nudge's schedule (one
//   complete pass every 2 s and one answer to the nudge every 1.2 s);
// - one mutation-triggered trim pass: the trim's observer callbacks after
//   one icon-nudge pass (the nudge writes values the trim owns), beside one
//   pass of the reference trim (tests/scripts/launcher-trim-reference.js);
// - one complete trim pass (its timer pass), beside the reference pass;
// - guard cost per mouse press (pointerdown, mousedown, click on elements
//   deep in the page), beside the straightforward trigger search (two walks
//   up the ancestors per event, each copying every ancestor's text without
//   white space).
// --baseline runs every measurement of the scripts once more with the
// scripts of that git revision (e.g. the commit before a change), in the same
// run, on the same pages.
// Goals: idle share ≤ 1 % and one mutation-triggered pass ≤ 16 ms on the
// 16,000-element launcher page; a pass ≤ 16 ms on the fallback pages
// (latin, content, rules, classes, mixed); guard ≤ 4 ms per press on the
// 10,000-element application page. Run it on a quiet machine and note the
// load (`uptime`): a loaded machine inflates every absolute figure.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { generatePage, CROSS_ORIGIN_SHEET_URL, CROSS_ORIGIN_SHEET } from './generate-pages.mjs';
import { demoRoutes } from '../demo/site.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ORIGIN = 'https://www.orvane.com';
const SHELL_ORDER = ['single-tab-guard', 'launcher-trim', 'icon-nudge'];
const TRIM_PERIOD_MS = 2000;
const NUDGE_PERIOD_MS = 1200;

function parseArgs(argv) {
  const options = {
    pages: ['demo-home', 'launcher-16k', 'latin-10k', 'content-10k', 'rules-10k', 'classes-10k', 'mixed-10k'],
    pressPage: 'app-10k', variant: '3Dshape', samples: 9, idleSeconds: 10,
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const next = () => argv[++i];
    if (arg === '--pages') options.pages = next().split(',').filter(Boolean);
    else if (arg === '--press-page') options.pressPage = next();
    else if (arg === '--variant') options.variant = next();
    else if (arg === '--samples') options.samples = Number(next());
    else if (arg === '--idle-seconds') options.idleSeconds = Number(next());
    else if (arg === '--baseline') options.baseline = next();
    else throw new Error('unknown argument ' + arg);
  }
  return options;
}

function scriptText(name, variant, revision) {
  const file = path.join('native', 'scripts', name + '.js');
  const source = revision
    ? execFileSync('git', ['show', `${revision}:${file}`], { cwd: ROOT, encoding: 'utf8' })
    : readFileSync(path.join(ROOT, file), 'utf8');
  return source
    .split('__OV_PRODUCT_VARIANT__').join(variant)
    .split('__OV_PRODUCT_ORIGIN__').join(ORIGIN);
}

// Installed at document start, before the scripts: times every timer,
// observer and document-listener callback, and keeps the repeating timers'
// callbacks by period (250 ms guard watcher, 2000 ms trim, 1200 ms nudge).
function pageSideProbe() {
  const probe = { busyMs: 0, observerMs: 0, listenerMs: 0, intervals: {} };
  Object.defineProperty(window, '__BENCH_PROBE__', { value: probe });
  const timed = (fn, kind) => function (...args) {
    const start = performance.now();
    try { return fn.apply(this, args); } finally {
      const ms = performance.now() - start;
      probe.busyMs += ms;
      if (kind) probe[kind] += ms;
    }
  };
  const nativeSetInterval = window.setInterval;
  window.setInterval = function (fn, delay, ...rest) {
    if (typeof fn === 'function') probe.intervals[delay] = fn;
    return nativeSetInterval.call(this, typeof fn === 'function' ? timed(fn) : fn, delay, ...rest);
  };
  const nativeSetTimeout = window.setTimeout;
  window.setTimeout = function (fn, ...rest) {
    return nativeSetTimeout.call(this, typeof fn === 'function' ? timed(fn) : fn, ...rest);
  };
  const NativeObserver = window.MutationObserver;
  window.MutationObserver = class extends NativeObserver {
    constructor(callback) { super(timed(callback, 'observerMs')); }
  };
  const nativeAdd = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    if ((this === document || this === window) && typeof listener === 'function' && /^(pointerdown|mousedown|click)$/.test(type)) {
      return nativeAdd.call(this, type, timed(listener, 'listenerMs'), options);
    }
    return nativeAdd.call(this, type, listener, options);
  };
}

// The scripts at DOM ready (after the document's own listeners) and at load.
function pageSideInjector(texts) {
  if (window.top !== window) return;
  const evaluate = () => {
    for (const text of texts) {
      try { (0, eval)(text); } catch (e) { /* ignored, as by the shell */ }
    }
  };
  window.addEventListener('DOMContentLoaded', evaluate);
  window.addEventListener('load', evaluate);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The demo's home page (demo/public, what bench/idle-cpu.mjs measures in the
// real program) is served from the demo's route table; the others are
// generated.
const DEMO_PAGE = 'demo-home';
const DEMO_PATH = '/p/home';

function pageAddress(pageName) {
  return pageName === DEMO_PAGE ? ORIGIN + DEMO_PATH : `${ORIGIN}/bench/${pageName}.html`;
}

async function openPage(browser, pageName, initScripts) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const demo = pageName === DEMO_PAGE ? demoRoutes() : null;
  const body = demo ? null : generatePage(pageName);
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (demo && url.startsWith(ORIGIN + '/')) {
      const entry = demo[new URL(url).pathname];
      if (entry) return route.fulfill({ status: entry.status || 200, contentType: entry.contentType, headers: entry.headers, body: entry.body });
    }
    if (!demo && url.startsWith(ORIGIN + '/bench/')) return route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body });
    if (url === CROSS_ORIGIN_SHEET_URL) return route.fulfill({ status: 200, contentType: 'text/css', body: CROSS_ORIGIN_SHEET });
    return route.abort();
  });
  for (const [fn, arg] of initScripts) await context.addInitScript(fn, arg);
  const page = await context.newPage();
  await page.goto(pageAddress(pageName), { waitUntil: 'load' });
  return { context, page };
}

// What the page's main thread did over an idle window, from the engine's own
// counters (DevTools protocol): all of its task time (scripts, style, layout,
// paint), and how many layouts and style recalculations ran. The page
// scripts' rule-bound style exchanges show here, not in the script share: a
// value that one script writes and another writes back before the next frame
// costs a layout and a repaint whenever a read in between forces one.
async function idleRender(page, seconds) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const read = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await read();
  const wallBefore = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const after = await read();
  const wallS = (Date.now() - wallBefore) / 1000;
  await session.detach();
  return {
    taskSharePercent: ((after.TaskDuration - before.TaskDuration) / wallS) * 100,
    layoutsPerS: (after.LayoutCount - before.LayoutCount) / wallS,
    recalcsPerS: (after.RecalcStyleCount - before.RecalcStyleCount) / wallS,
  };
}

// A task boundary in the page, so that observers and microtasks have run.
const TASK = () => new Promise((resolve) => setTimeout(resolve, 0));

async function measureScripts(browser, pageName, options, revision) {
  const texts = SHELL_ORDER.map((name) => scriptText(name, options.variant, revision));
  const { context, page } = await openPage(browser, pageName, [[pageSideProbe, undefined], [pageSideInjector, texts]]);
  await page.waitForTimeout(3000);
  const result = await page.evaluate(async ([samples, task]) => {
    const nextTask = (0, eval)(task);
    const probe = window.__BENCH_PROBE__;
    const trimPass = probe.intervals[2000];
    const nudgePass = probe.intervals[1200];
    const complete = [];
    const triggered = [];
    for (let i = 0; i < samples; i++) {
      let start = performance.now();
      trimPass();
      complete.push(performance.now() - start);
      await nextTask();
      const before = probe.observerMs;
      nudgePass();
      await nextTask();
      triggered.push(probe.observerMs - before);
    }
    return { complete, triggered, elements: document.getElementsByTagName('*').length };
  }, [options.samples, TASK.toString()]);
  const busyBefore = await page.evaluate(() => window.__BENCH_PROBE__.busyMs);
  const wallBefore = Date.now();
  const render = await idleRender(page, options.idleSeconds);
  const busyAfter = await page.evaluate(() => window.__BENCH_PROBE__.busyMs);
  const wallMs = Date.now() - wallBefore;
  await context.close();
  return {
    elements: result.elements,
    completeMs: median(result.complete),
    triggeredMs: median(result.triggered),
    idleSharePercent: ((busyAfter - busyBefore) / wallMs) * 100,
    render,
  };
}

// The same page without the scripts, over the same idle window.
async function measureBarePage(browser, pageName, options) {
  const { context, page } = await openPage(browser, pageName, []);
  await page.waitForTimeout(3000);
  const render = await idleRender(page, options.idleSeconds);
  await context.close();
  return render;
}

async function measureReference(browser, pageName, options) {
  const { context, page } = await openPage(browser, pageName, []);
  await page.evaluate((variant) => { window.__OV_REFERENCE_VARIANT__ = variant; }, options.variant);
  await page.evaluate(readFileSync(path.join(ROOT, 'tests', 'scripts', 'launcher-trim-reference.js'), 'utf8'));
  const times = await page.evaluate(async ([count, task]) => {
    const nextTask = (0, eval)(task);
    const out = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      window.__OV_REFERENCE_TRIM_PASS__();
      out.push(performance.now() - start);
      await nextTask();
    }
    return out.slice(1);
  }, [Math.min(options.samples, 2) + 1, TASK.toString()]);
  await context.close();
  return median(times);
}

// The straightforward trigger search of one event: two walks up the
// ancestors, each copying every ancestor's text without white space.
function pageSideStraightforwardSearch(target) {
  const strip = (el) => String(el.textContent == null ? '' : el.textContent).replace(/\s/g, '');
  const has = (text, needles) => needles.some((needle) => text.indexOf(needle) !== -1);
  const find = (start, needles, depth) => {
    let node = start;
    for (let visited = 0; node && visited < depth; visited++) {
      if (has(strip(node), needles)) return node;
      node = node.parentElement;
    }
    return null;
  };
  return find(target, ['返回工作台', '返回主页', '返回首页'], 10) || find(target, ['问题反馈', '帮助中心'], 8);
}

async function measurePress(browser, pageName, options, revision) {
  const texts = SHELL_ORDER.map((name) => scriptText(name, options.variant, revision));
  const { context, page } = await openPage(browser, pageName, [[pageSideProbe, undefined], [pageSideInjector, texts]]);
  await page.waitForTimeout(2000);
  const result = await page.evaluate(async ([samples, searchSource, task]) => {
    const nextTask = (0, eval)(task);
    const search = (0, eval)('(' + searchSource + ')');
    const probe = window.__BENCH_PROBE__;
    // Elements deep in the page: labels of the model tree and property values.
    const all = Array.from(document.querySelectorAll('.label, .value, .tool-icon'));
    const targets = Array.from({ length: samples }, (_, i) => all[Math.floor((i + 0.5) * all.length / samples)]);
    const guard = [];
    const straightforward = [];
    for (const target of targets) {
      const before = probe.listenerMs;
      for (const [Kind, type] of [[PointerEvent, 'pointerdown'], [MouseEvent, 'mousedown'], [MouseEvent, 'click']]) {
        target.dispatchEvent(new Kind(type, { bubbles: true, cancelable: true, composed: true }));
      }
      guard.push(probe.listenerMs - before);
      await nextTask();
      const start = performance.now();
      for (let i = 0; i < 3; i++) search(target);
      straightforward.push(performance.now() - start);
      await nextTask();
    }
    return { guard, straightforward };
  }, [options.samples, pageSideStraightforwardSearch.toString(), TASK.toString()]);
  await context.close();
  return { guardMs: median(result.guard), straightforwardMs: median(result.straightforward) };
}

const fmt = (value, digits = 2) => (Number.isFinite(value) ? value.toFixed(digits) : '-');
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) + '×' : '-');

const options = parseArgs(process.argv.slice(2));
console.log(`load average ${os.loadavg().map((v) => v.toFixed(2)).join(' ')} on ${os.cpus().length} cores; variant ${options.variant}`);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const renderRows = [];
  console.log('page           elements | idle share %  (ref. schedule %) | mutation pass ms | complete pass ms | reference pass ms | mutation/ref  complete/ref');
  for (const pageName of options.pages) {
    const r = await measureScripts(browser, pageName, options);
    const referenceMs = await measureReference(browser, pageName, options);
    const referenceShare = (referenceMs / TRIM_PERIOD_MS + referenceMs / NUDGE_PERIOD_MS) * 100;
    const row = (label, m) => console.log(`${label.padEnd(14)} ${String(m.elements).padStart(8)} | ${fmt(m.idleSharePercent).padStart(11)}  (${fmt(referenceShare).padStart(15)}) | ${fmt(m.triggeredMs).padStart(16)} | ${fmt(m.completeMs).padStart(16)} | ${fmt(referenceMs).padStart(17)} | ${ratio(m.triggeredMs, referenceMs).padStart(12)}  ${ratio(m.completeMs, referenceMs).padStart(12)}`);
    row(pageName, r);
    const b = options.baseline ? await measureScripts(browser, pageName, options, options.baseline) : null;
    if (b) row(`  (${options.baseline})`.slice(0, 14), b);
    renderRows.push([pageName, r.render, await measureBarePage(browser, pageName, options), b && b.render]);
  }
  console.log('\nwhile idle, main thread (all task time: scripts, style, layout, paint) and layouts, with the scripts / without them:');
  console.log('page           | task share % with / without | layouts per s with / without | style recalcs per s with / without');
  for (const [pageName, withScripts, without, baseline] of renderRows) {
    const line = (label, w) => console.log(`${label.padEnd(14)} | ${fmt(w.taskSharePercent).padStart(11)} / ${fmt(without.taskSharePercent).padEnd(13)} | ${fmt(w.layoutsPerS).padStart(12)} / ${fmt(without.layoutsPerS).padEnd(14)} | ${fmt(w.recalcsPerS).padStart(12)} / ${fmt(without.recalcsPerS)}`);
    line(pageName, withScripts);
    if (baseline) line(`  (${options.baseline})`.slice(0, 14), baseline);
  }
  if (options.pressPage) {
    const p = await measurePress(browser, options.pressPage, options);
    console.log(`guard per press on ${options.pressPage}: ${fmt(p.guardMs, 3)} ms; straightforward search ${fmt(p.straightforwardMs, 3)} ms; ratio ${ratio(p.guardMs, p.straightforwardMs)}`);
    if (options.baseline) {
      const b = await measurePress(browser, options.pressPage, options, options.baseline);
      console.log(`  (${options.baseline}) guard per press: ${fmt(b.guardMs, 3)} ms; straightforward search ${fmt(b.straightforwardMs, 3)} ms; ratio ${ratio(b.guardMs, b.straightforwardMs)}`);
    }
  }
  console.log(`load average at the end ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}`);
} finally {
  await browser.close();
}
