// Benchmark (not a test): one icon nudge pass, shipped script against the
// plain reference model of tests/scripts/icon-nudge-reference.js, on the
// generated bench pages.
//
//   node bench/icon-nudge-reference.bench.mjs [--pages launcher-10k,app-10k] [--samples 15]
//
// Each script is evaluated in a loaded page with its repeating timer captured;
// after the first passes have settled the page, the captured pass is called
// `samples` times and timed in the page. Reports median and minimum ms.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { generatePage, PAGE_NAMES } from './generate-pages.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const ORIGIN = 'https://www.orvane.com';
const SCRIPTS = {
  shipped: readFileSync(path.join(ROOT, 'native', 'scripts', 'icon-nudge.js'), 'utf8'),
  reference: readFileSync(path.join(ROOT, 'tests', 'scripts', 'icon-nudge-reference.js'), 'utf8'),
};

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i === -1 ? fallback : args[i + 1];
};
const pages = option('pages', PAGE_NAMES.join(',')).split(',');
const samples = Number(option('samples', '15'));

async function timePass(browser, pageName, text) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const body = generatePage(pageName);
  await context.route('**/*', (route) => (route.request().url().startsWith(ORIGIN + '/bench/')
    ? route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body })
    : route.abort()));
  const page = await context.newPage();
  await page.goto(`${ORIGIN}/bench/${pageName}.html`, { waitUntil: 'load' });
  const times = await page.evaluate(async ({ text, count }) => {
    const realSetInterval = window.setInterval;
    let pass = null;
    window.setInterval = function (fn, ...rest) { pass = fn; return realSetInterval.call(this, fn, ...rest); };
    (0, eval)(text);
    window.setInterval = realSetInterval;
    for (let i = 0; i < 3; i++) pass();
    const out = [];
    for (let i = 0; i < count; i++) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      const start = performance.now();
      pass();
      out.push(performance.now() - start);
    }
    return out.sort((a, b) => a - b);
  }, { text, count: samples });
  await context.close();
  return { median: times[times.length >> 1], min: times[0] };
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  console.log('page            shipped ms (median/min)   reference ms (median/min)');
  for (const pageName of pages) {
    const shipped = await timePass(browser, pageName, SCRIPTS.shipped);
    const reference = await timePass(browser, pageName, SCRIPTS.reference);
    const f = (r) => `${r.median.toFixed(2)} / ${r.min.toFixed(2)}`;
    console.log(`${pageName.padEnd(15)} ${f(shipped).padStart(18)}        ${f(reference).padStart(18)}`);
  }
} finally {
  await browser.close();
}
