// Page-script test harness: the shell's page scripts in a real Chromium.
//
// One browser per test file, one fresh browser context (own cookies, session
// storage, clock) per test. No real network: every request is answered by
// `context.route` from the fixtures a test passes, or refused.
//
//   import { launchChromium, openPage, PRODUCT_ORIGIN, html } from '../harness/browser.mjs';
//
//   PRODUCT_DOMAIN        env ORVANE_PRODUCT_DOMAIN, default "orvane.com"
//   PRODUCT_ORIGIN        "https://www." + PRODUCT_DOMAIN
//   scriptText(name, { variant })
//                         text of native/scripts/<name>.js with every
//                         "__OV_PRODUCT_VARIANT__" replaced by variant ("3Dshape"
//                         by default, or "kestrune") and every
//                         "__OV_PRODUCT_ORIGIN__" by PRODUCT_ORIGIN (what the
//                         build does for the shipped program)
//   launchChromium()      Browser: /usr/bin/chromium, headless, fresh profile
//   html(body, { head, title })
//                         a small complete HTML document around body
//   openPage(browser, url, options)  -> ShellPage, already navigated to url
//   newShellPage(browser, options)   -> ShellPage, not navigated yet
//
// options (all optional):
//   fixtures      { [absoluteUrl]: htmlText | { body, status, contentType, headers } }
//                 Keys are matched without fragment: first the whole address
//                 with query, then origin + path. Unknown documents of any host
//                 get a small 404 page (so a navigation still yields a document
//                 the scripts run in); unknown sub-resources are aborted.
//   scripts       page scripts to inject, e.g. ['single-tab-guard'] (default [])
//   variant       product variant written into the scripts ("3Dshape")
//   injectAt      moments of evaluation, default ['domready', 'load'], as the
//                 shell does on its two load notifications: at DOM ready,
//                 from a "DOMContentLoaded" listener on the window (it runs
//                 after the document's own listeners, as the shell hears of
//                 DOM ready through a message that comes after them), and
//                 again from a "load" listener.
//                 'commit' evaluates at document start instead
//                 (before the page's own scripts), for a test that needs the
//                 scripts in place while the document is parsed; the moments
//                 combine. Scripts run in the top-level document only.
//   bridge        'full' (default) | 'no-opener' | 'none' | 'late'
//   bridgeDelayMs for 'late': the full bridge appears after this many ms
//                 (page timers, so the fake clock controls it)
//   frozenCore    true (default, as the real bridge) | false: a core object
//                 whose invoke can be replaced, for code paths that wrap it
//   invoke        'resolve' (default) | 'reject': outcome of every command call
//   invokeValue   value the command calls resolve with (default null)
//   openUrl       'resolve' (default, with undefined) | 'reject' | 'throw'
//                 ('throw' makes opener.openUrl throw at once)
//   stubWindowOpen  true: the page's own window.open is a recorder returning
//                 null (installed at document start, before any page script)
//   clock         false (default) | true | { time }: Playwright's fake clock,
//                 installed on the context before the first navigation and
//                 paused at shellPage.clockStart (time + 60 s), so documents
//                 install their scripts at a known instant and time moves only
//                 through shellPage.clock: runFor(ms) fires
//                 due timers, fastForward(ms) jumps, setSystemTime(t) sets.
//
// The bridge stand-in has the semantics of the real `window.__SHELL__`: a plain
// object; `core` frozen, `core.invoke(cmd, args = {}, options)` returning a
// promise; `opener` a read-only, non-configurable property whose object holds
// ordinary writable functions openUrl(url, with?) (sends {url} without "with"
// when none is given), openPath(path, with?), revealItemInDir(paths);
// `__SHELL_INTERNALS__.invoke` receives what the native side would.
// window.__OV_TEST_ORIGINAL_BRIDGE__ holds the stand-in's own openUrl and
// invoke functions, for identity checks.
//
// ShellPage:
//   page, context                 Playwright objects
//   clock                         context.clock's methods (install, pauseAt,
//                                 runFor, fastForward, setSystemTime, resume,
//                                 setFixedTime); use these, not context.clock,
//                                 so that later documents start at the
//                                 current clock time. A document whose
//                                 navigation a page timer starts inside a
//                                 clock call may still see the time of the
//                                 previous call at document start: start such
//                                 navigations after the clock call returns.
//   clockStart                    paused clock time at the start (or null)
//   now()                         Date.now() in the page
//   goto(url)                     navigate and wait for "load"
//   calls(filter?)                every call the stand-in received in this
//                                 context, all documents, oldest first:
//                                 { via: 'openUrl' | 'invoke' | 'openPath' |
//                                   'revealItemInDir' | 'window.open',
//                                   cmd, args, href }  (href = page address);
//                                 filter: { via, cmd, since } (since = a mark())
//   mark()                        number of calls so far, for calls({ since })
//   openedUrls(filter?)           urls of the "plugin:opener|open_url" calls
//   setFixture(url, value)        add or replace a fixture of this context
//   addInitScript(fn, arg)        a test's own document-start script, run
//                                 after the bridge stand-in and before the
//                                 page scripts, kept in that place across
//                                 clock calls (prefer it to
//                                 context.addInitScript, whose scripts end
//                                 up before ours after the next clock call)
//   reconfigure(options)          new values for scripts, variant, injectAt,
//                                 bridge... options; documents loaded after
//                                 the call get them (one context, many setups)
//   documentRequests()            addresses of the documents requested
//   evaluateScripts()             one more injector evaluation from outside
//   session()                     the page's sessionStorage as an object
//   close()

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const PRODUCT_DOMAIN = process.env.ORVANE_PRODUCT_DOMAIN || 'orvane.com';
export const PRODUCT_ORIGIN = 'https://www.' + PRODUCT_DOMAIN;

const DEFAULT_CLOCK_TIME = '2025-03-01T08:00:00.000Z';
const CLOCK_PAUSE_MARGIN_MS = 60_000;
const CHROMIUM_PATH = '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function scriptText(name, { variant = '3Dshape' } = {}) {
  const file = path.join(REPO_ROOT, 'native', 'scripts', name + '.js');
  return readFileSync(file, 'utf8')
    .split('__OV_PRODUCT_VARIANT__').join(variant)
    .split('__OV_PRODUCT_ORIGIN__').join(PRODUCT_ORIGIN);
}

export function html(body, { head = '', title = 'fixture' } = {}) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${title}</title>${head}</head><body>${body}</body></html>`;
}

// Chromium with a fresh profile: Playwright's launch() runs it on a new
// temporary user-data dir of its own and removes that dir on close().
export async function launchChromium() {
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

// ---- page-side stand-ins (serialised into init scripts) --------------------

function pageSideShell(opts) {
  if (Object.prototype.hasOwnProperty.call(window, '__OV_TEST_SHELL_LOG__')) return;
  const log = [];
  Object.defineProperty(window, '__OV_TEST_SHELL_LOG__', { value: log });
  const nativeSetTimeout = window.setTimeout;
  const copy = (value) => {
    try { return value === undefined ? undefined : JSON.parse(JSON.stringify(value)); } catch (e) { return String(value); }
  };
  const record = (entry) => {
    entry.href = String(location.href);
    log.push(entry);
    try { window.__ovShellRecord(entry); } catch (e) { /* binding missing in odd frames */ }
  };
  const outcome = (value) => (opts.invoke === 'reject'
    ? Promise.reject(new Error('stand-in bridge: command refused'))
    : Promise.resolve(value === undefined ? null : value));

  if (opts.stubWindowOpen) {
    window.open = function open(url, target, features) {
      const urlType = url instanceof URL ? 'URL' : typeof url;
      record({ via: 'window.open', args: { url: url === undefined ? undefined : String(url), urlType, target, features, argc: arguments.length } });
      return null;
    };
  }

  function installBridge() {
    const internals = {
      invoke(cmd, args, options) { return outcome(opts.invokeValue); },
    };
    window.__SHELL_INTERNALS__ = internals;
    const send = (via, cmd, args, options) => {
      record({ via, cmd, args: copy(args), options: copy(options) });
      return internals.invoke(cmd, args, options);
    };
    const core = {
      invoke(cmd, args = {}, options) { return send('invoke', cmd, args, options); },
    };
    if (opts.frozenCore !== false) Object.freeze(core);
    const shell = {
      core, app: {}, dpi: {}, event: {}, image: {}, menu: {}, mocks: {}, path: {},
      tray: {}, webview: {}, webviewWindow: {}, window: {},
    };
    if (opts.bridge !== 'no-opener') {
      const opener = {
        openUrl(url, withProgram) {
          if (opts.openUrl === 'throw') throw new Error('stand-in bridge: openUrl failed');
          const args = withProgram === undefined ? { url } : { url, with: withProgram };
          record({ via: 'openUrl', cmd: 'plugin:opener|open_url', args: copy(args) });
          if (opts.openUrl === 'reject') return Promise.reject(new Error('stand-in bridge: open refused'));
          return internals.invoke('plugin:opener|open_url', args).then(() => undefined);
        },
        openPath(p, withProgram) { return send('openPath', 'plugin:opener|open_path', { path: p, with: withProgram }); },
        revealItemInDir(paths) {
          return send('revealItemInDir', 'plugin:opener|reveal_item_in_dir', { paths: typeof paths === 'string' ? [paths] : paths });
        },
      };
      Object.defineProperty(window, '__OV_TEST_ORIGINAL_BRIDGE__', { value: { openUrl: opener.openUrl, invoke: core.invoke } });
      Object.defineProperty(shell, 'opener', { value: opener, writable: false, configurable: false, enumerable: true });
    }
    window.__SHELL__ = shell;
  }

  if (opts.bridge === 'none') return;
  if (opts.bridge === 'late') {
    nativeSetTimeout(installBridge, opts.bridgeDelayMs || 0);
  } else {
    installBridge();
  }
}

function pageSideInjector({ texts, injectAt }) {
  if (window.top !== window) return;
  if (Object.prototype.hasOwnProperty.call(window, '__OV_TEST_EVALUATE_SCRIPTS__')) return;
  const evaluateAll = () => {
    for (const text of texts) {
      try { (0, eval)(text); } catch (e) { /* the shell ignores evaluation errors */ }
    }
  };
  Object.defineProperty(window, '__OV_TEST_EVALUATE_SCRIPTS__', { value: evaluateAll });
  if (injectAt.includes('commit')) evaluateAll();
  if (injectAt.includes('domready')) window.addEventListener('DOMContentLoaded', evaluateAll);
  if (injectAt.includes('load')) window.addEventListener('load', evaluateAll);
}

// ---- routing ---------------------------------------------------------------

function normaliseFixtures(fixtures) {
  const map = new Map();
  for (const [key, value] of Object.entries(fixtures || {})) {
    const u = new URL(key);
    u.hash = '';
    const entry = typeof value === 'string' ? { body: value } : value;
    map.set(u.href, entry);
  }
  return map;
}

function lookupFixture(map, requestUrl) {
  const u = new URL(requestUrl);
  u.hash = '';
  if (map.has(u.href)) return map.get(u.href);
  const bare = u.origin + u.pathname;
  if (map.has(bare)) return map.get(bare);
  return null;
}

// ---- ShellPage -------------------------------------------------------------

export async function newShellPage(browser, options = {}) {
  const { fixtures = {}, clock = false, viewport = { width: 1000, height: 700 } } = options;
  // What the init scripts of later documents do; reconfigure() changes it.
  const settings = {
    scripts: [], variant: '3Dshape', injectAt: ['domready', 'load'],
    bridge: 'full', bridgeDelayMs: 0, frozenCore: true, invoke: 'resolve', invokeValue: null,
    openUrl: 'resolve', stubWindowOpen: false,
  };
  const applySettings = (changes) => {
    for (const key of Object.keys(settings)) if (changes[key] !== undefined) settings[key] = changes[key];
  };
  applySettings(options);

  const context = await browser.newContext({ viewport, serviceWorkers: 'block' });
  const log = [];
  const docRequests = [];
  const fixtureMap = normaliseFixtures(fixtures);

  await context.route('**/*', async (route) => {
    const request = route.request();
    const url = request.url();
    const isDocument = request.resourceType() === 'document';
    if (isDocument) docRequests.push(url);
    let fixture = null;
    try { fixture = lookupFixture(fixtureMap, url); } catch (e) { fixture = null; }
    if (fixture) {
      await route.fulfill({
        status: fixture.status ?? 200,
        contentType: fixture.contentType ?? 'text/html; charset=utf-8',
        headers: fixture.headers,
        body: fixture.body ?? '',
      });
    } else if (isDocument && /^https?:/.test(url)) {
      await route.fulfill({ status: 404, contentType: 'text/html; charset=utf-8', body: html('<p>not found</p>', { title: '404' }) });
    } else {
      await route.abort('blockedbyclient');
    }
  });

  await context.exposeBinding('__ovShellRecord', (source, entry) => { log.push(entry); });

  // The clock is paused before the first navigation, so every document of the
  // test starts at exactly `clockStart` and time moves only when the test says.
  let clockStart = null;
  if (clock) {
    const installAt = new Date(clock.time ?? DEFAULT_CLOCK_TIME).getTime();
    await context.clock.install({ time: installAt });
    clockStart = installAt + CLOCK_PAUSE_MARGIN_MS;
    await context.clock.pauseAt(clockStart);
  }

  const texts = [];
  // Playwright replays every clock operation in a new document through an init
  // script of its own, added when the operation is made. Our init scripts are
  // moved behind those after each operation, so that scripts evaluated at
  // document start already see the clock's current time.
  let ownInitScripts = [];
  const extraInitScripts = [];
  // New copies are added before the old ones go, so no document ever misses
  // them; in a document that sees both, the first copy does the work.
  const addOwnInitScripts = async () => {
    const old = ownInitScripts;
    texts.splice(0, texts.length, ...settings.scripts.map((name) => scriptText(name, { variant: settings.variant })));
    const { scripts, variant, injectAt, ...bridgeSettings } = settings;
    ownInitScripts = [await context.addInitScript(pageSideShell, bridgeSettings)];
    for (const extra of extraInitScripts) ownInitScripts.push(await context.addInitScript(extra.script, extra.arg));
    if (texts.length) ownInitScripts.push(await context.addInitScript(pageSideInjector, { texts, injectAt }));
    for (const disposable of old) await disposable.dispose();
  };
  await addOwnInitScripts();
  const clockApi = {};
  for (const name of ['install', 'fastForward', 'pauseAt', 'resume', 'runFor', 'setFixedTime', 'setSystemTime']) {
    clockApi[name] = async (...args) => {
      const result = await context.clock[name](...args);
      await addOwnInitScripts();
      return result;
    };
  }

  const page = await context.newPage();

  const shellPage = {
    context,
    page,
    clock: clockApi,
    clockStart,
    /** Clock time now, read in the page (ms since the epoch). */
    async now() { return page.evaluate(() => Date.now()); },
    texts,
    async goto(url) {
      await page.goto(url, { waitUntil: 'load' });
    },
    async calls(filter = {}) {
      // Let binding calls that are still on their way arrive first.
      const expected = await page.evaluate(() => (window.__OV_TEST_SHELL_LOG__ || []).length).catch(() => 0);
      const href = page.url();
      for (let i = 0; i < 50 && log.filter((e) => e.href === href).length < expected; i++) {
        await new Promise((r) => setTimeout(r, 10));
      }
      return log.slice(filter.since || 0)
        .filter((e) => (!filter.via || e.via === filter.via) && (!filter.cmd || e.cmd === filter.cmd));
    },
    async openedUrls(filter = {}) {
      return (await this.calls({ ...filter, cmd: 'plugin:opener|open_url' })).map((e) => e.args && e.args.url);
    },
    /** A test's own init script, run after the bridge stand-in and before the page scripts, in every later document. */
    async addInitScript(script, arg) {
      extraInitScripts.push({ script, arg });
      await addOwnInitScripts();
    },
    /** Change any of the init-script options (bridge, variant, scripts, ...) for the documents loaded after this call. */
    async reconfigure(changes) {
      applySettings(changes);
      await addOwnInitScripts();
    },
    async mark() { return (await this.calls()).length; },
    setFixture(url, value) {
      const u = new URL(url);
      u.hash = '';
      fixtureMap.set(u.href, typeof value === 'string' ? { body: value } : value);
    },
    documentRequests() { return docRequests.slice(); },
    async evaluateScripts() {
      for (const text of texts) await page.evaluate(text).catch(() => {});
    },
    async session() {
      return page.evaluate(() => {
        const out = {};
        for (let i = 0; i < sessionStorage.length; i++) {
          const key = sessionStorage.key(i);
          out[key] = sessionStorage.getItem(key);
        }
        return out;
      });
    },
    async close() { await context.close().catch(() => {}); },
  };
  return shellPage;
}

export async function openPage(browser, url, options = {}) {
  const shellPage = await newShellPage(browser, options);
  await shellPage.goto(url);
  return shellPage;
}
