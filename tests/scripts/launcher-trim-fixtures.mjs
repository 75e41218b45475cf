// Fixture pages and page-side helpers for the launcher trim tests.
//
// Every page is laid out for real in Chromium: body and root fill the window
// (as the remote application's do), so neither counts as a banner or strip.

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { newShellPage, html, PRODUCT_ORIGIN, REPO_ROOT } from '../harness/browser.mjs';

export const HOME_URL = PRODUCT_ORIGIN + '/p/home';
export const SCRIPT_NAME = 'launcher-trim';
export const REFERENCE_FILE = path.join(REPO_ROOT, 'tests', 'scripts', 'launcher-trim-reference.js');

export const BASE_CSS = `
  html, body { margin: 0; height: 100%; }
  body { min-height: 100vh; font: 14px/20px sans-serif; }
  .ant-row { display: flex; gap: 16px; flex-wrap: wrap; margin: 0; padding: 0; }
  .ant-col { width: 170px; margin: 0; padding: 0; }
  .act { display: flex; align-items: center; gap: 6px; width: 160px; height: 44px;
         padding: 0 10px; border: 0; background: #eee; font: 14px/20px sans-serif; }
  .act i, .act .icon { display: inline-block; width: 16px; height: 16px; background-color: #333; }
`;

export function page(body, { css = '' } = {}) {
  return html(body, { head: `<style>${BASE_CSS}${css}</style>` });
}

// The launcher home: title and the five action modules. `extra` goes after
// the module row.
export function homeBody({ extra = '' } = {}) {
  return `
  <div id="home" style="padding: 20px">
    <h2 id="title">今天你想做什么</h2>
    <div class="ant-row" id="row">
      <div class="ant-col" id="m-design"><span id="lead-design">★</span><button class="act" id="b-design"><i id="i-design"></i><span id="l-design">新建3D设计</span></button></div>
      <div class="ant-col" id="m-review"><button class="act" id="b-review"><i id="i-review"></i><span id="l-review">查看/评审模型</span></button></div>
      <div class="ant-col" id="m-craft"><button class="act" id="b-craft"><i id="i-craft"></i><span>新建3D工艺</span></button></div>
      <div class="ant-col" id="m-upload"><button class="act" id="b-upload"><i id="i-upload"></i><span id="l-upload">上传文件</span></button></div>
      <div class="ant-col" id="m-more"><button class="act" id="b-more"><i id="i-more"></i><span>更多任务</span></button></div>
    </div>
    ${extra}
  </div>`;
}

// Kept modules whose buttons' centring wrappers differ: the kept buttons'
// wrappers hold text; an icon-only link and a link holding only white space
// get a wrapper without text; a page-made wrapper that is an <em> holds text
// but is no text element. Only wrappers that hold text and are text elements
// get the text declarations (width auto over the wrapper's max-content).
export function wrapperBody() {
  return homeBody()
    .replace('<span id="l-design">新建3D设计</span></button>',
      '<span id="l-design">新建3D设计</span></button><a href="#more" id="a-icon"><i id="i-icon"></i></a><a href="#s" id="a-space"> <b></b> </a>')
    .replace('<span id="l-upload">上传文件</span></button>',
      '<span id="l-upload">上传文件</span></button><a href="#d" id="a-em"><em data-ov-center-wrap="1" id="em-wrap"><i></i>详情</em></a>');
}

// Kept buttons with badges of every kind, and detached badge-like elements.
export const BADGE_BODY = `
  <div style="padding:20px">
    <div><button id="kb1" style="position:relative;display:flex;align-items:center;width:300px;height:44px;padding:0 4px">
      <span id="tag-left" class="tag" style="display:inline-block;width:16px;height:16px"></span><span id="kb1-label">新建3D设计</span>
      <span id="tag-right" class="tag" style="display:inline-block;width:16px;height:16px;margin-left:auto"></span>
      <span id="beta1" style="position:absolute;top:0;right:0;width:40px;height:20px">公测</span></button></div>
    <div><button id="kb2" style="position:relative;display:flex;align-items:center;width:300px;height:44px;padding:0 4px">
      <span id="tag-abs" class="tag" style="position:absolute;left:4px;top:4px;width:16px;height:16px"></span>
      <span id="kb2-label" class="lbl-after">上传文件</span><span id="beta-more" style="display:inline-block;width:90px;height:30px">公测 NEW</span></button></div>
    <div id="badge-flow" class="badge" style="width:60px;height:20px">Hi</div>
    <div id="combo" style="width:150px;height:60px">上传文件 公测</div>
    <div id="wide" style="width:200px;height:30px">公测活动说明</div>
  </div>
  <div id="badge-abs" class="badge" style="position:absolute;left:600px;top:600px;width:60px;height:20px">Hi</div>`;
export const BADGE_CSS = '.lbl-after::after { content: "公测"; }';

// Page-side instrumentation, installed at document start before the trim
// script boots (it boots on DOMContentLoaded): counts observers created,
// observer deliveries, repeating timers and click events.
function pageSideCounters() {
  const counters = { observersCreated: 0, observerCalls: 0, intervals: 0, clicks: {} };
  Object.defineProperty(window, '__OV_TEST_COUNTERS__', { value: counters });
  const NativeObserver = window.MutationObserver;
  window.MutationObserver = class extends NativeObserver {
    constructor(callback) {
      counters.observersCreated += 1;
      super(function (records, observer) {
        counters.observerCalls += 1;
        return callback.call(this, records, observer);
      });
    }
  };
  const nativeSetInterval = window.setInterval;
  window.setInterval = function (...args) {
    counters.intervals += 1;
    return nativeSetInterval.apply(this, args);
  };
  document.addEventListener('click', (event) => {
    const id = event.target && event.target.id;
    if (id) counters.clicks[id] = (counters.clicks[id] || 0) + 1;
  }, true);
}

// Opens `url` with the trim script injected as the shell does (DOM ready
// and again after load), on a paused fake clock.
export async function openTrimPage(browser, fixtures, {
  url = HOME_URL, variant = '3Dshape', viewport, counters = true, initScripts = [], scripts = [SCRIPT_NAME], injectAt,
} = {}) {
  const shellPage = await newShellPage(browser, { fixtures, scripts, variant, clock: true, viewport, injectAt });
  if (counters) await shellPage.context.addInitScript(pageSideCounters);
  for (const init of initScripts) await shellPage.context.addInitScript(init.fn, init.arg);
  await shellPage.goto(url);
  return shellPage;
}

// Opens `url` with the straightforward reference pass instead of the script.
export async function openReferencePage(browser, fixtures, { url = HOME_URL, variant = '3Dshape', viewport } = {}) {
  const shellPage = await newShellPage(browser, { fixtures, scripts: [], clock: true, viewport });
  await shellPage.context.addInitScript(pageSideCounters);
  await shellPage.goto(url);
  await shellPage.page.evaluate((v) => { window.__OV_REFERENCE_VARIANT__ = v; }, variant);
  await shellPage.page.evaluate(readFileSync(REFERENCE_FILE, 'utf8'));
  return shellPage;
}

export async function counters(shellPage) {
  return shellPage.page.evaluate(() => JSON.parse(JSON.stringify(window.__OV_TEST_COUNTERS__)));
}

// Inline declarations of the first element matching selector (in the given
// frame, default the main frame): { property: "value !important" | "value" },
// or null when nothing matches.
export async function inlineStyle(target, selector) {
  return target.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return null;
    const out = {};
    for (let i = 0; i < el.style.length; i++) {
      const prop = el.style[i];
      out[prop] = el.style.getPropertyValue(prop) + (el.style.getPropertyPriority(prop) ? ' !important' : '');
    }
    return out;
  }, selector);
}

export const HIDDEN = {
  display: 'none !important',
  visibility: 'hidden !important',
  opacity: '0 !important',
  'pointer-events': 'none !important',
  'max-height': '0px !important',
  'min-height': '0px !important',
  'overflow-x': 'hidden !important',
  'overflow-y': 'hidden !important',
};

// Is the element hidden with the trim's seven declarations?
export async function isTrimHidden(target, selector) {
  const style = await inlineStyle(target, selector);
  if (!style) throw new Error('no element ' + selector);
  return Object.entries(HIDDEN).every(([prop, value]) => style[prop] === value);
}

// No inline declaration of "important" priority (the fixtures write none).
export async function untouched(target, selector) {
  const style = await inlineStyle(target, selector);
  if (!style) throw new Error('no element ' + selector);
  return Object.values(style).every((value) => !value.endsWith('!important'));
}

export async function rect(target, selector) {
  return target.evaluate((sel) => {
    const r = document.querySelector(sel).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  }, selector);
}

export async function documentHtml(target) {
  return target.evaluate(() => document.documentElement.outerHTML);
}
