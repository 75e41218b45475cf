
(function () {
  "use strict";

  // Icon nudge: in the launcher's home action buttons ("上传文件" and the
  // like) the icon moves to the right, the main label 18 px to the left and a
  // smaller second line 8 px to the left. Works only through the page's DOM;
  // installs once per document and then runs on its own timers.

  const INSTALL_MARKER = "__OV_AGGRESSIVE_ICON_NUDGE_V1__";
  if (window[INSTALL_MARKER]) return;
  window[INSTALL_MARKER] = true;

  // ---- constants -------------------------------------------------------------

  const KEYWORDS = ["查看/评审模型", "查看模型", "评审模型", "上传文件"];
  const MAIN_MOVE_KEYWORDS = ["查看/评审模型", "上传文件"];
  const NUDGE = 40;
  const TEXT_NUDGE = -8;
  const MAIN_TEXT_NUDGE = -18;
  const PROBE_OFFSETS = [6, 14, 24, 32];
  const TARGET_TEXT_LIMIT = 80;
  const SECONDARY_TEXT_LIMIT = 32;
  const LINE_TOLERANCE = 2;
  const ONE_OFF_PASS_DELAYS = [600, 1800];
  const REPEAT_PERIOD = 1200;

  const CLICKABLE_SELECTOR = "button, a, [role='button']";
  const MAIN_TEXT_ATTR = "data-ov-main-text";
  const MAIN_WRAP_DONE_ATTR = "data-ov-main-wrap-done";
  const TIGHT_TEXT_ATTR = "data-ov-tight-text";
  const MARK = "1";
  const MAIN_TEXT_SPAN_SELECTOR = "span[" + MAIN_TEXT_ATTR + '="' + MARK + '"]';
  const DOCUMENT_NODE = 9;
  const SHOW_TEXT = 0x4;
  const SHOW_CDATA_SECTION = 0x8;
  const DOCUMENT_POSITION_FOLLOWING = 0x4;

  const ICON_DECLARATIONS = [
    ["position", "relative"],
    ["transform", "translateX(" + NUDGE + "px)"],
    ["left", NUDGE + "px"],
  ];
  const MAIN_TEXT_DECLARATIONS = textShiftDeclarations(MAIN_TEXT_NUDGE);
  const SECONDARY_TEXT_DECLARATIONS = textShiftDeclarations(TEXT_NUDGE);

  function textShiftDeclarations(shiftPx) {
    return [
      ["display", "inline-block"],
      ["width", "max-content"],
      ["max-width", "max-content"],
      ["margin", "0"],
      ["padding", "0"],
      ["transform", "translateX(" + shiftPx + "px)"],
      ["will-change", "transform"],
    ];
  }

  // ---- text -----------------------------------------------------------------

  function norm(value) {
    return String(value == null ? "" : value).replace(/\s+/g, " ").trim();
  }

  const NORMALISED_KEYWORDS = KEYWORDS.map(norm);

  function hasKw(text) {
    for (const keyword of NORMALISED_KEYWORDS) {
      if (text.indexOf(keyword) !== -1) return true;
    }
    return false;
  }

  // No keyword holds white space, so normalising a text never makes or breaks
  // a keyword match: the raw text matches exactly when its normalised form
  // does. The scans below test raw texts and skip the normalising.
  const rawHasKw = hasKw;

  // Whether the normalised text content of an element is longer than
  // `limit`. The element's text nodes (those its text content is made of) are
  // read in order only until the answer is known, so a large container costs
  // a few nodes, not a copy of all its text. The normalised length is the
  // number of non-white-space characters plus one for each white-space run
  // that has such characters on both sides.
  function normTextLongerThan(el, limit) {
    let length = 0;
    let started = false;
    let gap = false;
    const walker = el.ownerDocument.createTreeWalker(el, SHOW_TEXT | SHOW_CDATA_SECTION);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const data = node.data;
      const runs = /\S+/g;
      let end = 0;
      let run;
      while ((run = runs.exec(data)) !== null) {
        if (run.index > end) gap = true;
        if (started && gap) length += 1;
        length += run[0].length;
        started = true;
        gap = false;
        end = run.index + run[0].length;
        if (length > limit) return true;
      }
      if (end < data.length) gap = true;
    }
    return false;
  }

  // ---- styles ---------------------------------------------------------------

  // Serialised form of each written value, as the inline style reports it
  // back ("0" reads back as "0px"), so that a value already in place with the
  // important priority is recognised and not written again.
  const serialisedValues = new Map();
  let scratchStyle = null;

  function serialisedValue(property, value) {
    const key = property + ":" + value;
    if (serialisedValues.has(key)) return serialisedValues.get(key);
    let serialised;
    try {
      if (!scratchStyle) scratchStyle = document.createElement("div").style;
      scratchStyle.setProperty(property, value, "important");
      serialised = scratchStyle.getPropertyValue(property);
      scratchStyle.removeProperty(property);
    } catch {
      serialised = null;
    }
    serialisedValues.set(key, serialised);
    return serialised;
  }

  function setImportant(style, property, value) {
    const wanted = serialisedValue(property, value);
    if (wanted && style.getPropertyPriority(property) === "important" &&
        style.getPropertyValue(property) === wanted) {
      return;
    }
    style.setProperty(property, value, "important");
  }

  function writeDeclarations(el, declarations) {
    if (!el) return;
    const style = el.style;
    if (!style || typeof style.setProperty !== "function") return;
    for (const [property, value] of declarations) setImportant(style, property, value);
  }

  function nudgeEl(el) {
    writeDeclarations(el, ICON_DECLARATIONS);
  }

  function nudgeMainTextEl(el) {
    writeDeclarations(el, MAIN_TEXT_DECLARATIONS);
  }

  function nudgeTextEl(el) {
    writeDeclarations(el, SECONDARY_TEXT_DECLARATIONS);
  }

  // ---- reading the page -----------------------------------------------------

  function windowOf(node) {
    const doc = node && node.ownerDocument;
    return (doc && doc.defaultView) || null;
  }

  function computedStyleOf(el) {
    try {
      const view = windowOf(el);
      return view ? view.getComputedStyle(el) : null;
    } catch {
      return null;
    }
  }

  function fontSizeOf(el) {
    const style = el ? computedStyleOf(el) : null;
    if (!style) return 0;
    const size = parseFloat(style.fontSize);
    return Number.isFinite(size) ? size : 0;
  }

  function isClickableLike(el) {
    try {
      if (el.matches(CLICKABLE_SELECTOR)) return true;
    } catch { /* not a selectable element */ }
    const className = String(el.getAttribute("class") || "").toLowerCase();
    if (className.indexOf("btn") !== -1 || className.indexOf("button") !== -1) return true;
    if (el.hasAttribute("tabindex")) return true;
    if (typeof el.onclick === "function") return true;
    const style = computedStyleOf(el);
    return !!style && style.cursor === "pointer";
  }

  function textBox(textNode) {
    try {
      const range = textNode.ownerDocument.createRange();
      range.selectNodeContents(textNode);
      return range.getBoundingClientRect();
    } catch {
      return null;
    }
  }

  function hasArea(box) {
    return !!box && box.width > 0 && box.height > 0;
  }

  // The text nodes inside an element, in document order.
  function textNodesOf(el) {
    const nodes = [];
    const walker = el.ownerDocument.createTreeWalker(el, SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    return nodes;
  }

  function isMarked(el, attribute) {
    return !!el && el.getAttribute(attribute) === MARK;
  }

  function isSpan(el) {
    return String(el.localName).toLowerCase() === "span";
  }

  // ---- documents, roots and targets -----------------------------------------

  function collectDocs() {
    const docs = [{ doc: document, win: window }];
    let frames;
    try {
      frames = document.querySelectorAll("iframe");
    } catch {
      frames = [];
    }
    for (const frame of frames) {
      try {
        const doc = frame.contentDocument;
        const win = frame.contentWindow;
        if (doc && win) docs.push({ doc, win });
      } catch { /* another origin, or not reachable */ }
    }
    return docs;
  }

  // The elements of a root in document order (a document's live collection
  // is the engine's cheapest way over all of them).
  function elementsOf(root) {
    return root.nodeType === DOCUMENT_NODE ? root.getElementsByTagName("*") : root.querySelectorAll("*");
  }

  // Shadow roots are looked for again on every pass: attaching one to an
  // element already in the page makes no mutation record.
  function collectRoots(doc) {
    const roots = [];
    const listed = new Set();
    const walkRoot = (root) => {
      roots.push(root);
      listed.add(root);
      const elements = elementsOf(root);
      for (let i = 0; i < elements.length; i++) {
        const shadow = elements[i].shadowRoot;
        if (shadow && !listed.has(shadow)) walkRoot(shadow);
      }
    };
    walkRoot(doc);
    return roots;
  }

  function allTextOf(root) {
    if (root.nodeType === DOCUMENT_NODE) return root.documentElement ? root.documentElement.textContent || "" : "";
    return root.textContent || "";
  }

  // The text nodes of a root (a document or a shadow root) that hold a
  // keyword, in document order. One native read of the root's whole text
  // settles the common case of a root without any keyword.
  function keywordTextsOf(root) {
    const found = [];
    if (!rawHasKw(allTextOf(root))) return found;
    const doc = root.nodeType === DOCUMENT_NODE ? root : root.ownerDocument;
    const walker = doc.createTreeWalker(root, SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (rawHasKw(node.data)) found.push(node);
    }
    return found;
  }

  // A target only acts through the keyword texts it holds, so the elements
  // worth testing are the ancestors of text nodes that hold a keyword. Walking
  // up from such a node, the normalised text only grows, so the first ancestor
  // over the length limit ends the walk. The list comes out in document order,
  // as a scan of every element of the root would give it.
  function candidatesOf(root) {
    const keywordTexts = keywordTextsOf(root);
    if (!keywordTexts.length) return [];
    const seen = new Set();
    const candidates = [];
    for (const node of keywordTexts) {
      for (let el = node.parentElement; el && !seen.has(el); el = el.parentElement) {
        seen.add(el);
        if (normTextLongerThan(el, TARGET_TEXT_LIMIT)) break;
        candidates.push(el);
      }
    }
    candidates.sort((a, b) => (a.compareDocumentPosition(b) & DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
    return candidates;
  }

  // Worked out afresh on every pass: nothing is kept from one pass to the next.
  function collectTargets(root) {
    return candidatesOf(root).filter(isClickableLike);
  }

  // ---- the steps for one keyword text ---------------------------------------

  function probeLeftVisual(textNode, container, doc) {
    const box = textBox(textNode);
    if (!hasArea(box)) return;
    const y = box.top + box.height / 2;
    for (const offset of PROBE_OFFSETS) {
      let hit;
      try {
        hit = doc.elementFromPoint(box.left - offset, y);
      } catch {
        hit = null;
      }
      if (hit && hit !== container && container.contains(hit)) {
        nudgeEl(hit);
        return;
      }
    }
  }

  function mainTextSpansOf(parent) {
    const spans = [];
    if (isSpan(parent) && isMarked(parent, MAIN_TEXT_ATTR)) spans.push(parent);
    for (const span of parent.querySelectorAll(MAIN_TEXT_SPAN_SELECTOR)) spans.push(span);
    return spans;
  }

  function hasMainKeyword(raw) {
    for (const keyword of MAIN_MOVE_KEYWORDS) {
      if (raw.indexOf(keyword) !== -1) return true;
    }
    return false;
  }

  // The text cut at every main keyword: pieces between occurrences stay text
  // exactly as they were, each occurrence becomes its own marked span.
  function splitMainText(textNode, parent) {
    const raw = textNode.data;
    const doc = textNode.ownerDocument;
    const fragment = doc.createDocumentFragment();
    let from = 0;
    for (;;) {
      let at = -1;
      let found = "";
      for (const keyword of MAIN_MOVE_KEYWORDS) {
        const index = raw.indexOf(keyword, from);
        if (index !== -1 && (at === -1 || index < at)) {
          at = index;
          found = keyword;
        }
      }
      if (at === -1) break;
      if (at > from) fragment.appendChild(doc.createTextNode(raw.slice(from, at)));
      const span = doc.createElement("span");
      span.setAttribute(MAIN_TEXT_ATTR, MARK);
      span.appendChild(doc.createTextNode(found));
      fragment.appendChild(span);
      from = at + found.length;
    }
    if (from < raw.length) fragment.appendChild(doc.createTextNode(raw.slice(from)));
    try {
      parent.replaceChild(fragment, textNode);
    } catch {
      return false;
    }
    return true;
  }

  function moveMainText(textNode, parent) {
    const spans = mainTextSpansOf(parent);
    if (spans.length) {
      spans.forEach(nudgeMainTextEl);
      return;
    }
    if (isMarked(parent, MAIN_WRAP_DONE_ATTR)) return;
    if (!splitMainText(textNode, parent)) return;
    parent.setAttribute(MAIN_WRAP_DONE_ATTR, MARK);
    for (const span of parent.querySelectorAll(MAIN_TEXT_SPAN_SELECTOR)) nudgeMainTextEl(span);
  }

  function tightWrapperOf(textNode, text) {
    const parent = textNode.parentElement;
    if (isMarked(parent, TIGHT_TEXT_ATTR) && parent.childNodes.length === 1) return parent;
    try {
      const span = textNode.ownerDocument.createElement("span");
      span.setAttribute(TIGHT_TEXT_ATTR, MARK);
      span.textContent = text;
      textNode.parentNode.replaceChild(span, textNode);
      return span;
    } catch {
      return null;
    }
  }

  function nudgeSecondaryTexts(target, keywordBox, keywordFontSize) {
    const keywordBottom = keywordBox ? keywordBox.bottom : 0;
    for (const textNode of textNodesOf(target)) {
      const text = norm(textNode.data);
      if (!text || hasKw(text) || text.length > SECONDARY_TEXT_LIMIT) continue;
      if (!textNode.parentElement) continue;
      const box = textBox(textNode);
      if (!hasArea(box)) continue;
      if (box.top < keywordBottom - LINE_TOLERANCE) continue;
      const fontSize = fontSizeOf(textNode.parentElement);
      if (fontSize > 0 && keywordFontSize > 0 && fontSize >= keywordFontSize) continue;
      const wrapper = tightWrapperOf(textNode, text);
      if (wrapper) nudgeTextEl(wrapper);
    }
  }

  function nudgeSiblings(parent) {
    nudgeEl(parent.previousElementSibling);
    const grandParent = parent.parentElement;
    if (grandParent) nudgeEl(grandParent.previousElementSibling);
  }

  function processKeywordText(textNode, target, doc) {
    probeLeftVisual(textNode, target, doc);
    const parent = textNode.parentElement;
    if (!parent) return;
    const keywordBox = textBox(textNode);
    const keywordFontSize = fontSizeOf(parent);
    if (hasMainKeyword(textNode.data)) moveMainText(textNode, parent);
    nudgeSecondaryTexts(target, keywordBox, keywordFontSize);
    nudgeSiblings(parent);
  }

  function processTarget(target, doc) {
    for (const textNode of textNodesOf(target)) {
      if (hasKw(norm(textNode.data))) processKeywordText(textNode, target, doc);
    }
  }

  // ---- passes ---------------------------------------------------------------

  function apply() {
    for (const { doc } of collectDocs()) {
      let roots;
      try {
        roots = collectRoots(doc);
      } catch {
        roots = [];
      }
      for (const root of roots) {
        for (const target of collectTargets(root)) processTarget(target, doc);
      }
    }
  }

  // A pass started by the browser must not surface an error in the page.
  function runPass() {
    try {
      apply();
    } catch { /* the next pass starts over */ }
  }

  runPass();
  window.addEventListener("load", runPass);
  for (const delay of ONE_OFF_PASS_DELAYS) setTimeout(runPass, delay);
  setInterval(runPass, REPEAT_PERIOD);
})();
