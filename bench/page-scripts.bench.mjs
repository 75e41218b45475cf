// Benchmark of the page scripts' passes in Chromium (not a test; no pass/fail).
//
//   node bench/page-scripts.bench.mjs [--script launcher-trim] [--pages launcher-10k,app-10k]
//                                     [--variant 3Dshape] [--samples 25] [--idle-seconds 6]
//                                     [--reference]
//
// --script     name of a script in native/scripts, or a path ending in .js
//              (repeatable or comma list; default launcher-trim). Any script that runs its passes from a
//              repeating timer can be measured: its repeating callback is the pass.
// --pages      pages of bench/generate-pages.mjs (default: all six)
// --reference  also time the straightforward reference pass of the launcher
//              trim (tests/scripts/launcher-trim-reference.js) on each page
//
// For each script and page it reports:
// - pass ms: median (and max) time of one pass on the quiet page, timed in the
//   page around the script's repeating-timer callback, after the page settled;
// - passes/s: passes the script ran per second of an idle window of real time
//   (timer callbacks plus mutation-observer deliveries, counted in the page);
// - idle CPU: main-thread task time of the renderer per wall-clock time over
//   that window (Chromium's TaskDuration metric), in % of one core.
//
// Pages are served at https://www.orvane.com/bench/<page>.html by request
// interception; the script is evaluated at document start and again after
// "load", with the product variant written in, as the shell does.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { generatePage, PAGE_NAMES } from './generate-pages.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ORIGIN = 'https://www.orvane.com';

function parseArgs(argv) {
  const options = { scripts: [], pages: PAGE_NAMES, variant: '3Dshape', samples: 25, idleSeconds: 6, reference: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const next = () => argv[++i];
    if (arg === '--script') options.scripts.push(...next().split(','));
    else if (arg === '--pages') options.pages = next().split(',');
    else if (arg === '--variant') options.variant = next();
    else if (arg === '--samples') options.samples = Number(next());
    else if (arg === '--idle-seconds') options.idleSeconds = Number(next());
    else if (arg === '--reference') options.reference = true;
    else throw new Error('unknown argument ' + arg);
  }
  if (options.scripts.length === 0) options.scripts = ['launcher-trim'];
  return options;
}

// A name ending in ".js" is a file path (for instance an earlier version of a
// script, to compare with the current one on the same machine state).
function scriptText(name, variant) {
  const file = name.endsWith('.js') ? path.resolve(name) : path.join(ROOT, 'native', 'scripts', name + '.js');
  return readFileSync(file, 'utf8')
    .split('__OV_PRODUCT_VARIANT__').join(variant)
    .split('__OV_PRODUCT_ORIGIN__').join(ORIGIN);
}

// Installed at document start, before the script: remembers the repeating
// timer callbacks and counts every timer callback and observer delivery.
function pageSideProbe() {
  const probe = { intervals: [], calls: 0 };
  Object.defineProperty(window, '__BENCH_PROBE__', { value: probe });
  const count = (fn) => function (...args) { probe.calls += 1; return fn.apply(this, args); };
  const nativeSetInterval = window.setInterval;
  window.setInterval = function (fn, ...rest) {
    if (typeof fn === 'function') probe.intervals.push(fn);
    return nativeSetInterval.call(this, typeof fn === 'function' ? count(fn) : fn, ...rest);
  };
  const nativeSetTimeout = window.setTimeout;
  window.setTimeout = function (fn, ...rest) {
    return nativeSetTimeout.call(this, typeof fn === 'function' ? count(fn) : fn, ...rest);
  };
  const NativeObserver = window.MutationObserver;
  window.MutationObserver = class extends NativeObserver {
    constructor(callback) { super(count(callback)); }
  };
}

function pageSideInjector(text) {
  const evaluate = () => { try { (0, eval)(text); } catch (e) { /* ignored, as by the shell */ } };
  if (window.top !== window) return;
  evaluate();
  window.addEventListener('load', evaluate);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function openPage(browser, pageName, initScripts) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const body = generatePage(pageName);
  await context.route('**/*', (route) => (route.request().url().startsWith(ORIGIN + '/bench/')
    ? route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body })
    : route.abort()));
  for (const [fn, arg] of initScripts) await context.addInitScript(fn, arg);
  const page = await context.newPage();
  await page.goto(`${ORIGIN}/bench/${pageName}.html`, { waitUntil: 'load' });
  return { context, page };
}

async function measureScript(browser, scriptName, pageName, options) {
  const { context, page } = await openPage(browser, pageName, [
    [pageSideProbe, undefined],
    [pageSideInjector, scriptText(scriptName, options.variant)],
  ]);
  // Let the start-up passes and one-off timers run, then time the pass.
  await page.waitForTimeout(2500);
  const samples = await page.evaluate(async (count) => {
    const pass = window.__BENCH_PROBE__.intervals[0];
    if (!pass) return null;
    const times = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      pass();
      times.push(performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return times;
  }, options.samples);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const callsBefore = await page.evaluate(() => window.__BENCH_PROBE__.calls);
  const taskBefore = await taskSeconds(cdp);
  const wallBefore = Date.now();
  await page.waitForTimeout(options.idleSeconds * 1000);
  const taskAfter = await taskSeconds(cdp);
  const wallAfter = Date.now();
  const callsAfter = await page.evaluate(() => window.__BENCH_PROBE__.calls);
  const elements = await page.evaluate(() => document.getElementsByTagName('*').length);
  await context.close();
  const seconds = (wallAfter - wallBefore) / 1000;
  return {
    script: scriptName,
    page: pageName,
    elements,
    passMs: samples ? median(samples) : NaN,
    maxMs: samples ? Math.max(...samples) : NaN,
    passesPerSecond: (callsAfter - callsBefore) / seconds,
    idleCpuPercent: ((taskAfter - taskBefore) / seconds) * 100,
  };
}

async function measureReference(browser, pageName, options) {
  const { context, page } = await openPage(browser, pageName, []);
  await page.evaluate((variant) => { window.__OV_REFERENCE_VARIANT__ = variant; }, options.variant);
  await page.evaluate(readFileSync(path.join(ROOT, 'tests', 'scripts', 'launcher-trim-reference.js'), 'utf8'));
  const samples = await page.evaluate(async (count) => {
    const times = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      window.__OV_REFERENCE_TRIM_PASS__();
      times.push(performance.now() - start);
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return times.slice(1);
  }, Math.min(options.samples, 8) + 1);
  await context.close();
  return { script: 'reference', page: pageName, passMs: median(samples), maxMs: Math.max(...samples) };
}

const fmt = (value, digits = 2) => (Number.isFinite(value) ? value.toFixed(digits) : '-');

const options = parseArgs(process.argv.slice(2));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  console.log('script            page            elements   pass ms (median/max)   passes/s   idle CPU %');
  for (const scriptName of options.scripts) {
    for (const pageName of options.pages) {
      const r = await measureScript(browser, scriptName, pageName, options);
      console.log(`${path.basename(r.script).padEnd(17)} ${r.page.padEnd(15)} ${String(r.elements).padStart(8)}   ${fmt(r.passMs).padStart(8)} / ${fmt(r.maxMs).padEnd(8)}    ${fmt(r.passesPerSecond).padStart(8)}   ${fmt(r.idleCpuPercent).padStart(9)}`);
    }
  }
  if (options.reference) {
    for (const pageName of options.pages) {
      const r = await measureReference(browser, pageName, options);
      console.log(`${'(reference pass)'.padEnd(17)} ${r.page.padEnd(15)} ${''.padStart(8)}   ${fmt(r.passMs).padStart(8)} / ${fmt(r.maxMs).padEnd(8)}`);
    }
  }
} finally {
  await browser.close();
}
