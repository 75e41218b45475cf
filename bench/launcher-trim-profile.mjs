// Where a launcher trim pass spends its time (not a test; no pass/fail).
//
//   node bench/launcher-trim-profile.mjs [--page launcher-10k] [--passes 10]
//                                        [--variant 3Dshape] [--script file]
//                                        [--focus routine]   (self time inside one routine only)
//                                        [--yield]   (a task boundary between passes)
//
// Loads a benchmark page with the script (as bench/page-scripts.bench.mjs
// does), lets it settle, then records a CPU profile (Chromium DevTools
// protocol) over a number of passes and prints the functions with the most
// self time, and the time spent in style recalculation and layout (tracing).

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { generatePage, CROSS_ORIGIN_SHEET_URL, CROSS_ORIGIN_SHEET } from './generate-pages.mjs';
import { demoRoutes } from '../demo/site.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ORIGIN = 'https://www.orvane.com';

const options = { page: 'launcher-10k', passes: 10, variant: '3Dshape', script: path.join(ROOT, 'native', 'scripts', 'launcher-trim.js') };
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  const next = () => process.argv[++i];
  if (arg === '--page') options.page = next();
  else if (arg === '--passes') options.passes = Number(next());
  else if (arg === '--variant') options.variant = next();
  else if (arg === '--script') options.script = path.resolve(next());
  else if (arg === '--focus') options.focus = next();
  else if (arg === '--yield') options.yield = true;
  else throw new Error('unknown argument ' + arg);
}

function probe() {
  const intervals = [];
  Object.defineProperty(window, '__PROFILE_INTERVALS__', { value: intervals });
  const nativeSetInterval = window.setInterval;
  window.setInterval = function (fn, ...rest) {
    if (typeof fn === 'function') intervals.push(fn);
    return nativeSetInterval.call(this, fn, ...rest);
  };
}

function injector(text) {
  if (window.top !== window) return;
  const evaluate = () => { try { (0, eval)(text); } catch (e) { /* ignored */ } };
  window.addEventListener('DOMContentLoaded', evaluate);
  window.addEventListener('load', evaluate);
}

const text = readFileSync(options.script, 'utf8').split('__OV_PRODUCT_VARIANT__').join(options.variant);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  // --page demo-home: the demo's home page (demo/public), as in page-scripts.bench.mjs.
  const demo = options.page === 'demo-home' ? demoRoutes() : null;
  const body = demo ? null : generatePage(options.page);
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
  await context.addInitScript(probe);
  await context.addInitScript(injector, text);
  const page = await context.newPage();
  await page.goto(demo ? `${ORIGIN}/p/home` : `${ORIGIN}/bench/${options.page}.html`, { waitUntil: 'load' });
  await page.waitForTimeout(2500);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  // --yield: a task boundary between passes, as in bench/page-scripts.bench.mjs
  const times = await page.evaluate(async ([count, yieldBetween]) => {
    const pass = window.__PROFILE_INTERVALS__[0];
    const out = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      pass();
      out.push(performance.now() - start);
      if (yieldBetween) await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return out;
  }, [options.passes, !!options.yield]);
  const { profile } = await cdp.send('Profiler.stop');
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parentOf = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parentOf.set(c, n);
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const node = byId.get(profile.samples[i]);
    if (options.focus) {
      let inside = false;
      for (let up = node; up; up = parentOf.get(up.id)) if (up.callFrame.functionName === options.focus) inside = true;
      if (!inside) continue;
    }
    const f = node.callFrame;
    let key = `${f.functionName || '(anonymous)'}:${f.lineNumber + 1}`;
    // Platform calls (line 0) are shown with the script routine that made them.
    const caller = f.lineNumber < 0 && parentOf.get(node.id);
    if (caller && caller.callFrame.lineNumber >= 0) {
      key += ' <- ' + caller.callFrame.functionName + ':' + (caller.callFrame.lineNumber + 1);
      const outer = parentOf.get(caller.id);
      if (outer && outer.callFrame.lineNumber >= 0) key += ' <- ' + outer.callFrame.functionName;
    }
    self.set(key, (self.get(key) || 0) + (dt[i] || 0) / 1000);
  }
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log(`page ${options.page}, ${options.passes} passes: ${times.map((t) => t.toFixed(1)).join(' ')} ms`);
  console.log(`profile total ${total.toFixed(1)} ms; self time per function (ms per pass):`);
  for (const [key, ms] of [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${(ms / options.passes).toFixed(2).padStart(8)}  ${key}`);
  }
  // Inclusive time of the routines named on the command line or the steps.
  const STEPS = ['trimSidebar', 'trimTopBanner', 'trimFixedTopBannerByCloseButton', 'trimHomeActions',
    'trimDetachedHomeBadges', 'nudgeKeepButtonsGlobally', 'forceNudgeKeepButtonsEverywhere'];
  const inclusive = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const seen = new Set();
    for (let node = byId.get(profile.samples[i]); node; node = parentOf.get(node.id)) {
      const name = node.callFrame.functionName;
      if (STEPS.includes(name) && !seen.has(name)) {
        seen.add(name);
        inclusive.set(name, (inclusive.get(name) || 0) + (dt[i] || 0) / 1000);
      }
    }
  }
  console.log('steps, inclusive (ms per pass):');
  for (const name of STEPS) console.log(`  ${((inclusive.get(name) || 0) / options.passes).toFixed(2).padStart(8)}  ${name}`);
  await context.close();
} finally {
  await browser.close();
}
