
// Reference model of the icon nudge pass for differential tests: the rules
// written out in their plainest form, with none of the shipped script's
// shortcuts. Every pass reads the text content of every element of every
// reachable root, tests every element in full, and writes every declaration
// whether or not it is already in place. Installed and timed like the shipped
// script, under the same window marker.
(function () {
  'use strict';
  if (window.__OV_AGGRESSIVE_ICON_NUDGE_V1__) return;
  window.__OV_AGGRESSIVE_ICON_NUDGE_V1__ = true;

  const KEYWORDS = ['查看/评审模型', '查看模型', '评审模型', '上传文件'];
  const MAIN_MOVE_KEYWORDS = ['查看/评审模型', '上传文件'];

  const norm = (v) => String(v == null ? '' : v).replace(/\s+/g, ' ').trim();
  const hasKw = (t) => KEYWORDS.some((k) => norm(t).includes(norm(k)));

  function writeAll(el, decls) {
    if (!el) return;
    for (const [p, v] of decls) el.style.setProperty(p, v, 'important');
  }
  const nudgeEl = (el) => writeAll(el, [['position', 'relative'], ['transform', 'translateX(40px)'], ['left', '40px']]);
  const textDecls = (x) => [['display', 'inline-block'], ['width', 'max-content'], ['max-width', 'max-content'],
    ['margin', '0'], ['padding', '0'], ['transform', `translateX(${x}px)`], ['will-change', 'transform']];
  const nudgeMainTextEl = (el) => writeAll(el, textDecls(-18));
  const nudgeTextEl = (el) => writeAll(el, textDecls(-8));

  function computed(el) {
    try { return el.ownerDocument.defaultView.getComputedStyle(el); } catch (e) { return null; }
  }
  function fontSize(el) {
    const s = computed(el);
    const n = s ? parseFloat(s.fontSize) : NaN;
    return Number.isFinite(n) ? n : 0;
  }
  function isClickableLike(el) {
    if (el.matches("button, a, [role='button']")) return true;
    const cls = (el.getAttribute('class') || '').toLowerCase();
    if (cls.includes('btn') || cls.includes('button')) return true;
    if (el.hasAttribute('tabindex')) return true;
    if (typeof el.onclick === 'function') return true;
    const s = computed(el);
    return !!s && s.cursor === 'pointer';
  }
  function box(node) {
    const r = node.ownerDocument.createRange();
    r.selectNodeContents(node);
    return r.getBoundingClientRect();
  }
  function texts(root) {
    const out = [];
    const w = (root.ownerDocument || root).createTreeWalker(root, NodeFilter.SHOW_TEXT);
    while (w.nextNode()) out.push(w.currentNode);
    return out;
  }

  function collectDocs() {
    const docs = [document];
    for (const f of document.querySelectorAll('iframe')) {
      try { if (f.contentDocument && f.contentWindow) docs.push(f.contentDocument); } catch (e) { /* other origin */ }
    }
    return docs;
  }
  function collectRoots(doc) {
    const roots = [];
    (function walk(root) {
      roots.push(root);
      for (const el of root.querySelectorAll('*')) if (el.shadowRoot && !roots.includes(el.shadowRoot)) walk(el.shadowRoot);
    })(doc);
    return roots;
  }

  function processText(node, target, doc) {
    const b = box(node);
    if (b.width > 0 && b.height > 0) {
      const y = b.top + b.height / 2;
      for (const off of [6, 14, 24, 32]) {
        const hit = doc.elementFromPoint(b.left - off, y);
        if (hit && hit !== target && target.contains(hit)) { nudgeEl(hit); break; }
      }
    }
    const P = node.parentElement;
    const kwBox = box(node);
    const kwSize = fontSize(P);
    const raw = node.nodeValue;
    if (MAIN_MOVE_KEYWORDS.some((k) => raw.includes(k))) {
      const spans = [];
      if (P.localName === 'span' && P.getAttribute('data-ov-main-text') === '1') spans.push(P);
      spans.push(...P.querySelectorAll('span[data-ov-main-text="1"]'));
      if (spans.length) {
        spans.forEach(nudgeMainTextEl);
      } else if (P.getAttribute('data-ov-main-wrap-done') !== '1') {
        const parts = [];
        let rest = raw;
        for (;;) {
          const hits = MAIN_MOVE_KEYWORDS.map((k) => [rest.indexOf(k), k]).filter(([i]) => i >= 0).sort((a, c) => a[0] - c[0]);
          if (!hits.length) break;
          const [i, k] = hits[0];
          if (i > 0) parts.push(node.ownerDocument.createTextNode(rest.slice(0, i)));
          const span = node.ownerDocument.createElement('span');
          span.setAttribute('data-ov-main-text', '1');
          span.textContent = k;
          parts.push(span);
          rest = rest.slice(i + k.length);
        }
        if (rest) parts.push(node.ownerDocument.createTextNode(rest));
        let ok = true;
        try { node.replaceWith(...parts); } catch (e) { ok = false; }
        if (ok) {
          P.setAttribute('data-ov-main-wrap-done', '1');
          P.querySelectorAll('span[data-ov-main-text="1"]').forEach(nudgeMainTextEl);
        }
      }
    }
    for (const s of texts(target)) {
      const t = norm(s.nodeValue);
      if (!t || hasKw(t) || t.length > 32) continue;
      if (!s.parentElement) continue;
      const sb = box(s);
      if (!(sb.width > 0 && sb.height > 0)) continue;
      if (sb.top < kwBox.bottom - 2) continue;
      const sSize = fontSize(s.parentElement);
      if (sSize > 0 && kwSize > 0 && sSize >= kwSize) continue;
      let wrap = s.parentElement;
      if (!(wrap.getAttribute('data-ov-tight-text') === '1' && wrap.childNodes.length === 1)) {
        wrap = node.ownerDocument.createElement('span');
        wrap.setAttribute('data-ov-tight-text', '1');
        wrap.textContent = t;
        try { s.replaceWith(wrap); } catch (e) { continue; }
      }
      nudgeTextEl(wrap);
    }
    nudgeEl(P.previousElementSibling);
    if (P.parentElement) nudgeEl(P.parentElement.previousElementSibling);
  }

  function apply() {
    for (const doc of collectDocs()) {
      for (const root of collectRoots(doc)) {
        const targets = Array.from(root.querySelectorAll('*')).filter((el) => {
          const t = norm(el.textContent);
          return t !== '' && hasKw(t) && t.length <= 80 && isClickableLike(el);
        });
        for (const target of targets) {
          for (const node of texts(target)) if (hasKw(node.nodeValue)) processText(node, target, doc);
        }
      }
    }
  }

  apply();
  window.addEventListener('load', apply);
  setTimeout(apply, 600);
  setTimeout(apply, 1800);
  setInterval(apply, 1200);
})();
