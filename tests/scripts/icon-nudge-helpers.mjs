// Helpers shared by the icon nudge tests: open a fixture page with the
// script injected as the shell injects it, run its timers on the fake clock,
// and read back what it did with real layout.

import { launchChromium, openPage, html, PRODUCT_ORIGIN } from '../harness/browser.mjs';

export { launchChromium, html, PRODUCT_ORIGIN };

export const HOME_URL = PRODUCT_ORIGIN + '/p/home';

// Fixture styles: a launcher-like button with an icon before its label and a
// smaller second line below it.
export const BUTTON_CSS = `
  body { margin: 0; font: 16px/1.25 sans-serif; }
  .row { padding: 40px 60px; }
  .action { display: inline-block; padding: 8px 12px; border: 0; background: #eee; font-size: 16px; text-align: left; }
  .icon { display: inline-block; width: 20px; height: 20px; background: #36c; vertical-align: middle; }
  .sub { display: block; font-size: 12px; }
`;

export function page(body, { css = BUTTON_CSS, head = '' } = {}) {
  return html(body, { head: `<style>${css}</style>${head}` });
}

// Opens `url` (default the home page) with `fixtures` served and the given page
// scripts injected at DOM ready and after load, on a paused fake clock.
// After "load" the script has run its first passes over the parsed page.
// `injectAt` as in the harness (default: DOM ready and load).
export async function openWithScripts(browser, fixtures, { url = HOME_URL, scripts = ['icon-nudge'], variant, injectAt } = {}) {
  const shellPage = await openPage(browser, url, { fixtures, scripts, variant, injectAt, clock: true });
  return shellPage;
}

export async function openNudged(browser, body, options = {}) {
  const url = options.url || HOME_URL;
  return openWithScripts(browser, { [url]: page(body, options) }, options);
}

// Runs the page's timers for `ms` of fake time (every due pass runs).
export async function advance(shellPage, ms) {
  await shellPage.clock.runFor(ms);
}

// In the page: how far an element is drawn from where it would be without the
// given inline declarations (the page's own styles stay). Returns {dx, dy}.
export async function displacement(shellPage, selector, properties = ['position', 'left', 'transform'], frameSelector = null) {
  return shellPage.page.evaluate(({ selector, properties, frameSelector }) => {
    const doc = frameSelector ? document.querySelector(frameSelector).contentDocument : document;
    const el = doc.querySelector(selector);
    if (!el) throw new Error('no element for ' + selector);
    const moved = el.getBoundingClientRect();
    const saved = el.getAttribute('style');
    for (const property of properties) el.style.removeProperty(property);
    const home = el.getBoundingClientRect();
    if (saved === null) el.removeAttribute('style'); else el.setAttribute('style', saved);
    return { dx: Math.round((moved.left - home.left) * 100) / 100, dy: Math.round((moved.top - home.top) * 100) / 100 };
  }, { selector, properties, frameSelector });
}

// In the page: the child nodes of an element as [kind, text, marks] rows.
export async function childRows(shellPage, selector) {
  return shellPage.page.evaluate((selector) => {
    const el = document.querySelector(selector);
    return Array.from(el.childNodes, (node) => (node.nodeType === 3
      ? ['text', node.data]
      : [node.localName, node.textContent, node.getAttribute('data-ov-main-text') || node.getAttribute('data-ov-tight-text') || '']));
  }, selector);
}

// In the page: inline style values (with priority) of the matched element.
export async function inlineStyle(shellPage, selector, properties, frameSelector = null) {
  return shellPage.page.evaluate(({ selector, properties, frameSelector }) => {
    const doc = frameSelector ? document.querySelector(frameSelector).contentDocument : document;
    const el = doc.querySelector(selector);
    const out = {};
    for (const p of properties) {
      const value = el.style.getPropertyValue(p);
      out[p] = value ? value + (el.style.getPropertyPriority(p) ? ' !important' : '') : '';
    }
    return out;
  }, { selector, properties, frameSelector });
}

export const ICON_SHIFT = {
  position: 'relative !important',
  transform: 'translateX(40px) !important',
  left: '40px !important',
};

export const NO_SHIFT = { position: '', transform: '', left: '' };

export const MAIN_TEXT_SHIFT = {
  display: 'inline-block !important',
  width: 'max-content !important',
  'max-width': 'max-content !important',
  margin: '0px !important',
  padding: '0px !important',
  transform: 'translateX(-18px) !important',
  'will-change': 'transform !important',
};

export const SECONDARY_TEXT_SHIFT = { ...MAIN_TEXT_SHIFT, transform: 'translateX(-8px) !important' };

// A serialisation of every reachable tree of the page: the top document, the
// open shadow roots (depth-first) and the documents of same-origin frames at
// any depth, each with its markup (inline styles included).
export async function pageSnapshot(shellPage) {
  return shellPage.page.evaluate(() => {
    const out = [];
    const serialiseRoot = (root, label) => {
      out.push(label + ': ' + (root.nodeType === 9 ? root.documentElement.outerHTML : root.innerHTML));
      const all = root.querySelectorAll('*');
      all.forEach((el, i) => {
        if (el.shadowRoot) serialiseRoot(el.shadowRoot, label + '/shadow' + i);
        if (el.localName === 'iframe') {
          let doc = null;
          try { doc = el.contentDocument; } catch (e) { doc = null; }
          if (doc) serialiseRoot(doc, label + '/frame' + i);
        }
      });
    };
    serialiseRoot(document, 'top');
    return out;
  });
}
