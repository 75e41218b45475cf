
(function () {
  "use strict";

  // Launcher trim: adapts the remote launcher and home page to the desktop
  // product. It hides sidebar entries, closes and hides beta banners and top
  // strips, hides home modules, removes "公测" badges (default variant) and
  // re-lays-out the kept home buttons. It changes the page's DOM and inline
  // styles only, never removes an element, shows nothing and logs nothing.

  if (window.__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__) {
    return;
  }
  window.__SHELL_LAUNCHER_UI_TRIM_PATCHED_V3__ = true;

  // ---- product variant and configuration (fixed once, at installation) ------

  const PRODUCT_VARIANT = "__OV_PRODUCT_VARIANT__";
  const IS_LEGACY = String(PRODUCT_VARIANT).toLowerCase() === "kestrune";

  const REMOVE_SIDEBAR_TEXTS = ["产品研发管理", "管理员", "应用搭建"];
  const REMOVE_TOP_BANNER_TEXTS = ["ORVANE 3D CAD公测中", "CAD公测中"];
  const BANNER_CLOSE_HINTS = ["关闭", "close", "\u00d7", "x"];

  const HOME_TITLE_TEXTS = ["今天你想做什么"];
  const REMOVE_HOME_MODULE_TEXTS = IS_LEGACY
    ? ["新建3D设计", "新建3D工艺", "更多任务"]
    : ["查看/评审模型", "新建3D工艺", "更多任务"];
  const KEEP_HOME_BUTTON_TEXTS = IS_LEGACY
    ? ["查看/评审模型", "查看模型", "评审模型", "上传文件"]
    : ["新建3D设计", "上传文件"];
  const HOME_BUTTON_NUDGE_X_PX = IS_LEGACY ? 10 : 20;
  const HOME_BUTTON_ICON_NUDGE_X_PX = IS_LEGACY ? 40 : 50;
  const KEEP_BUTTON_ATTR = "data-ov-keep-btn";
  const SAFE_NUDGE_X = clamp(HOME_BUTTON_NUDGE_X_PX, -40, 40);
  const SAFE_ICON_NUDGE_X = clamp(HOME_BUTTON_ICON_NUDGE_X_PX, -80, 80);

  const REMOVE_HOME_BADGE_TEXTS = IS_LEGACY ? [] : ["公测"];
  const HOME_BADGE_ANCHOR_TEXTS = IS_LEGACY
    ? []
    : ["今天你想做什么", "新建3D设计", "新建3D工艺", "上传文件"];
  const BADGE_CLASS_HINTS = IS_LEGACY
    ? []
    : ["badge", "tag", "ribbon", "beta", "new", "trial", "hot", "corner"];

  const CENTER_WRAP_ATTR = "data-ov-center-wrap";
  const PSEUDO_STYLE_ID = "ov-keep-btn-pseudo-icon-nudge-style";

  const ACTION_SELECTOR =
    "a, button, li, [role='menuitem'], [role='button'], .ant-menu-item, " +
    ".ant-menu-submenu-title, .ant-menu-submenu";
  const MODULE_SELECTOR =
    ".ant-col, .ant-card, .ant-list-item, li, [class*='card'], [class*='module'], " +
    "[class*='entry'], [class*='quick'], [class*='item']";
  const CLOSE_CONTROL_SELECTOR =
    "button, [role='button'], [class*='close'], [aria-label*='关闭'], [aria-label*='close']";
  const STRIP_CLOSE_CANDIDATE_SELECTOR =
    "button, [role='button'], [class*='close'], [aria-label*='close'], [aria-label*='关闭'], span, i";
  const BUTTON_SELECTOR = "button, a, [role='button']";
  const MODULE_ICON_SELECTOR = "img, svg, i, [class*='icon']";
  const GLOBAL_ICON_SELECTOR = "img, svg, i, [class*='icon'], [aria-hidden='true'], .anticon";
  const TEXT_ELEMENT_SELECTOR = "span, p, div";
  const TEXT_CARRIER_SELECTOR = "span, p, div, strong, b";

  // Geometry thresholds (CSS pixels, fractions of the window's inner size).
  const HUGE_AREA_RATIO = 0.4;
  const BANNER_MIN_WIDTH_PX = 80;
  const BANNER_MIN_HEIGHT_PX = 16;
  const BANNER_MAX_HEIGHT_PX = 240;
  const BANNER_MAX_HEIGHT_RATIO = 0.35;
  const BANNER_MIN_WIDTH_RATIO = 0.18;
  const BANNER_MAX_TOP_RATIO = 0.45;
  const BANNER_SEARCH_LIMIT = 12;
  const STRIP_CLOSE_MAX_TOP_RATIO = 0.45;
  const STRIP_CLOSE_MIN_LEFT_RATIO = 0.6;
  const STRIP_CLOSE_MAX_SIZE_PX = 64;
  const STRIP_MAX_TOP_PX = 220;
  const STRIP_MAX_TOP_RATIO = 0.45;
  const STRIP_MIN_HEIGHT_PX = 16;
  const STRIP_MAX_HEIGHT_PX = 220;
  const STRIP_MIN_WIDTH_RATIO = 0.25;
  const STRIP_SEARCH_LIMIT = 10;
  const BADGE_MAX_WIDTH_PX = 100;
  const BADGE_MAX_HEIGHT_PX = 48;
  const BADGE_TOP_RIGHT_LEFT_RATIO = 0.42;
  const BADGE_TOP_RIGHT_TOP_RATIO = 0.8;
  const BADGE_AREA_MARGIN_LEFT_PX = 120;
  const BADGE_AREA_MARGIN_TOP_PX = 120;
  const BADGE_AREA_MARGIN_RIGHT_PX = 200;
  const BADGE_AREA_MARGIN_BOTTOM_PX = 160;
  const DETACHED_BADGE_MAX_WIDTH_PX = 180;
  const DETACHED_BADGE_MAX_HEIGHT_PX = 80;

  // Timers of the pass.
  const FIRST_PASS_DELAY_MS = 500;
  const SECOND_PASS_DELAY_MS = 1500;
  const REPEAT_PASS_PERIOD_MS = 2000;

  // Inline declarations, written in this order with the "important" priority.
  const HIDE_DECLARATIONS = [
    ["display", "none"],
    ["visibility", "hidden"],
    ["opacity", "0"],
    ["pointer-events", "none"],
    ["max-height", "0"],
    ["min-height", "0"],
    ["overflow", "hidden"],
  ];
  const KEPT_MODULE_DECLARATIONS = [
    ["min-width", "260px"],
    ["width", "260px"],
  ];
  const KEPT_BUTTON_DECLARATIONS = [
    ["display", "flex"],
    ["position", "relative"],
    ["overflow", "visible"],
    ["min-width", "220px"],
    ["width", "220px"],
    ["min-height", "40px"],
    ["padding-left", "0"],
    ["padding-right", "0"],
    ["margin-left", "auto"],
    ["margin-right", "auto"],
    ["margin-top", "0"],
    ["margin-bottom", "0"],
    ["align-items", "center"],
    ["justify-content", "center"],
    ["text-align", "center"],
    ["gap", "8px"],
  ];
  const CENTER_WRAP_DECLARATIONS = [
    ["position", "absolute"],
    ["left", "50%"],
    ["top", "50%"],
    ["transform", "translate(-50%, -50%)"],
    ["display", "inline-flex"],
    ["align-items", "center"],
    ["justify-content", "center"],
    ["gap", "8px"],
    ["white-space", "nowrap"],
    ["width", "max-content"],
    ["margin", "0"],
    ["pointer-events", "none"],
  ];
  const KEPT_ICON_DECLARATIONS = [
    ["display", "inline-flex"],
    ["margin", "0"],
    ["align-items", "center"],
    ["justify-content", "center"],
    ["vertical-align", "middle"],
  ];
  const KEPT_TEXT_DECLARATIONS = [
    ["display", "inline-flex"],
    ["width", "auto"],
    ["margin", "0"],
    ["align-items", "center"],
    ["justify-content", "center"],
    ["text-align", "center"],
  ];
  // Table B as it stands after the text declarations on a wrapper that holds
  // text: "width" in its place, with the text declarations' value.
  const CENTER_WRAP_TEXT_DECLARATIONS = CENTER_WRAP_DECLARATIONS.map(function (declaration) {
    return declaration[0] === "width"
      ? KEPT_TEXT_DECLARATIONS.find(function (text) { return text[0] === "width"; })
      : declaration;
  });
  const RIGHT_SHIFT_DECLARATIONS = [
    ["position", "relative"],
    ["left", SAFE_ICON_NUDGE_X + "px"],
    ["transform", "translateX(" + SAFE_ICON_NUDGE_X + "px)"],
    ["margin-left", "0"],
    ["margin-right", "0"],
  ];
  const MODULE_CONTENT_DECLARATIONS = [
    ["position", "relative"],
    ["left", SAFE_NUDGE_X + "px"],
  ];
  const PSEUDO_STYLE_TEXT =
    "[" + KEEP_BUTTON_ATTR + "=\"1\"]::before, [" + KEEP_BUTTON_ATTR + "=\"1\"] *::before { " +
    "position: relative !important; display: inline-block !important; " +
    "transform: translateX(" + SAFE_ICON_NUDGE_X + "px) !important; }";

  const SHOW_ELEMENT = 1;
  const SHOW_TEXT = 4;
  const SHOW_CDATA_SECTION = 8;
  const FOLLOWING = 4;
  // A text holds a close hint exactly when this matches it: the hints' only
  // letters are ASCII, and no other character lower-cases to one of them.
  const CLOSE_HINT_PATTERN = /关闭|close|\u00d7|x/i;
  const LONG_CLOSE_HINT_PATTERN = /关闭|close/i;
  // The last character of every proper beginning of those hints.
  const HINT_PREFIX_END_PATTERN = /[关clos]$/i;
  const LONGEST_CLOSE_HINT = 5;
  const OWN_ATTRIBUTES = ["style", KEEP_BUTTON_ATTR, CENTER_WRAP_ATTR];

  // Background memory: the horizontal background position each shifted element
  // had before this script first shifted it. Nothing is written into the page.
  const backgroundMemory = new WeakMap();

  // Serialized forms of the values this script writes, used to skip writes
  // whose value and priority already stand.
  const serializedValues = new Map();
  let scratchStyle = null;

  // Normalised forms of the keywords and hints.
  const keywordForms = new Map();

  let observer = null;
  // State of the pass that is running (null between passes): a text cache and
  // the bookkeeping that tells this script's own DOM changes from the page's.
  let pass = null;
  let passRequested = false;

  function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
  }

  // ---- shared DOM routines --------------------------------------------------

  function norm(value) {
    if (value === null || value === undefined || value === "") {
      return "";
    }
    return String(value).replace(/\s+/g, " ").trim();
  }

  function keywordForm(keyword) {
    let form = keywordForms.get(keyword);
    if (!form) {
      const normal = norm(keyword);
      const spaced = normal.indexOf(" ") >= 0;
      form = { normal: normal, spaced: spaced, spacedPattern: spaced ? spacedPatternOf(normal) : null };
      keywordForms.set(keyword, form);
    }
    return form;
  }

  // The normalised value holds a normalised keyword with spaces exactly when
  // the raw value holds its pieces in order, each two apart by a run of white
  // space: normalising turns each such run into one space, trims only white
  // space, and leaves every other character as it is (regular expressions'
  // \s and trim know the same white space). This spares normalising long
  // texts (the root element's holds the page's style sheets).
  function spacedPatternOf(normal) {
    const pieces = normal.split(" ").map(function (piece) {
      return piece.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
    });
    return new RegExp(pieces.join("\\s+"));
  }

  // A keyword without white space is found in the normalised value exactly
  // when it is found in the raw value, since normalising only touches white
  // space; a keyword with spaces by its spaced pattern.
  function includesText(value, keyword) {
    const form = keywordForm(keyword);
    const text = value === null || value === undefined ? "" : String(value);
    return form.spaced ? form.spacedPattern.test(text) : text.indexOf(form.normal) >= 0;
  }

  function includesAnyText(value, keywords) {
    for (const keyword of keywords) {
      if (includesText(value, keyword)) {
        return true;
      }
    }
    return false;
  }

  // Lower-cased containment of any hint (hints are lower case, without spaces).
  function includesAnyHint(value, hints) {
    if (value === null || value === undefined || value === "") {
      return false;
    }
    const text = String(value).toLowerCase();
    for (const hint of hints) {
      if (text.indexOf(hint) >= 0) {
        return true;
      }
    }
    return false;
  }

  // Text content of an element, read once per pass. This script's own writes
  // never change any element's text content; the cache is dropped whenever page
  // code has run (clicks) or this script has moved nodes.
  function textOf(el) {
    if (!pass) {
      return el.textContent || "";
    }
    let text = pass.texts.get(el);
    if (text === undefined) {
      text = el.textContent || "";
      pass.texts.set(el, text);
    }
    return text;
  }

  // Whether norm(text content) is not empty, without normalising the text.
  function hasNonSpaceText(el) {
    return /\S/.test(textOf(el));
  }

  function forgetTexts() {
    if (pass) {
      pass.texts.clear();
    }
  }

  // includesText on an element's text content.
  function elementHasText(el, keyword) {
    return includesText(textOf(el), keyword);
  }

  function elementHasAnyText(el, keywords) {
    for (const keyword of keywords) {
      if (elementHasText(el, keyword)) {
        return true;
      }
    }
    return false;
  }

  function viewOf(el) {
    const doc = el.ownerDocument;
    if (doc === document) {
      return window;
    }
    return (doc && doc.defaultView) || window;
  }

  function isElement(node) {
    return !!node && node.nodeType === 1;
  }

  function boxArea(rect) {
    return Math.max(0, rect.width) * Math.max(0, rect.height);
  }

  function hugeAreaOfWindow() {
    return HUGE_AREA_RATIO * window.innerWidth * window.innerHeight;
  }

  // hugeArea: hugeAreaOfWindow(), read once by a caller that tests many boxes.
  function isHugeBox(el, rect, hugeArea) {
    const doc = el.ownerDocument;
    if (el === doc.body || el === doc.documentElement) {
      return true;
    }
    return boxArea(rect) > (hugeArea === undefined ? hugeAreaOfWindow() : hugeArea);
  }

  function isHugeNode(el) {
    if (!isElement(el)) {
      return true;
    }
    const doc = el.ownerDocument;
    if (el === doc.body || el === doc.documentElement) {
      return true;
    }
    return isHugeBox(el, el.getBoundingClientRect());
  }

  function visible(el) {
    if (!isElement(el)) {
      return false;
    }
    const style = viewOf(el).getComputedStyle(el);
    return style.display !== "none" && style.visibility !== "hidden";
  }

  function hideNode(el) {
    if (!isElement(el)) {
      return;
    }
    writeDeclarations(el, HIDE_DECLARATIONS);
  }

  function nearestActionNode(el) {
    return isElement(el) ? el.closest(ACTION_SELECTOR) : null;
  }

  // Moves the walker past the current element's subtree; gives the next
  // element in document order inside the walker's root, or null.
  function skipSubtree(walker) {
    let next = walker.nextSibling();
    while (!next) {
      if (!walker.parentNode()) {
        return null;
      }
      next = walker.nextSibling();
    }
    return next;
  }

  // The root element and the head hold the page's style sheets and scripts:
  // their text content is built by copying every text node below them into
  // one string, which on a page with large sheets costs far more than the
  // rest of a pass. Their few children are cheap to test one by one.
  function holdsSheets(el) {
    const doc = el.ownerDocument;
    return el === doc.documentElement || el === doc.head;
  }

  // Visits, in document order, every element of root's subtree that passes
  // hasText (and wanted, when given: a cheap test that the visit needs).
  // An element whose text content lacks a keyword has no descendant whose
  // text holds it (a descendant's normalised text is part of its
  // ancestor's), so such subtrees are skipped. The walk goes down into the
  // root element and the head untested, which finds nothing a test would
  // have let it skip; their own text is read only when wanted holds.
  function walkTextSubtrees(root, hasText, visit, wanted) {
    const walker = root.ownerDocument.createTreeWalker(root, SHOW_ELEMENT);
    let node = root;
    while (node) {
      if (holdsSheets(node)) {
        if ((!wanted || wanted(node)) && hasText(node)) {
          visit(node);
        }
        node = walker.nextNode();
      } else if (hasText(node)) {
        visit(node);
        node = walker.nextNode();
      } else {
        node = skipSubtree(walker);
      }
    }
  }

  function findByText(keyword) {
    const root = document.body || document.documentElement;
    const found = [];
    if (!root) {
      return found;
    }
    const emptyKeyword = keywordForm(keyword).normal === "";
    walkTextSubtrees(
      root,
      function (el) {
        return elementHasText(el, keyword) && (!emptyKeyword || hasNonSpaceText(el));
      },
      function (el) {
        if (visible(el)) {
          found.push(el);
        }
      }
    );
    return found;
  }

  // ---- writes and the bookkeeping of this script's own changes --------------

  function serializedValue(property, value) {
    const key = property + "\n" + value;
    let serialized = serializedValues.get(key);
    if (serialized === undefined) {
      if (!scratchStyle) {
        scratchStyle = document.createElement("span").style;
      }
      scratchStyle.setProperty(property, value, "important");
      serialized = scratchStyle.getPropertyValue(property);
      scratchStyle.removeProperty(property);
      serializedValues.set(key, serialized);
    }
    return serialized;
  }

  // The declarations this pass has put in place or found in place, per
  // element, each property with its last value, in the order of their last
  // writes.
  function noteEnsured(el, property, value) {
    if (!pass) {
      return;
    }
    let declarations = pass.ensured.get(el);
    if (!declarations) {
      declarations = new Map();
      pass.ensured.set(el, declarations);
    }
    declarations.delete(property);
    declarations.set(property, value);
  }

  function noteOwnWrite(el) {
    if (pass) {
      pass.ownTargets.add(el);
    }
  }

  function noteOwnChildList(parent) {
    if (pass) {
      pass.ownParents.add(parent);
      pass.otherChanges += 1;
      forgetTexts();
    }
  }

  // Inline declaration with the "important" priority; a declaration whose value
  // and priority already stand is left as it is.
  function setImportant(el, property, value) {
    const style = el.style;
    if (!style) {
      return;
    }
    noteEnsured(el, property, value);
    if (
      style.getPropertyPriority(property) === "important" &&
      style.getPropertyValue(property) === serializedValue(property, value)
    ) {
      return;
    }
    if (pass) {
      const before = style.cssText;
      if (!pass.blocksBefore.has(el)) {
        pass.blocksBefore.set(el, before);
      }
      pass.styleLog.push({ el: el, before: before });
    }
    style.setProperty(property, value, "important");
    noteOwnWrite(el);
  }

  function writeDeclarations(el, declarations) {
    for (const declaration of declarations) {
      setImportant(el, declaration[0], declaration[1]);
    }
  }

  function setMark(el, name) {
    if (el.getAttribute(name) === "1") {
      return;
    }
    el.setAttribute(name, "1");
    noteOwnWrite(el);
    if (pass) {
      pass.marked = true;
      pass.otherChanges += 1;
    }
  }

  function isOwnRecord(record) {
    if (record.type === "attributes") {
      return OWN_ATTRIBUTES.indexOf(record.attributeName) >= 0 && pass.ownTargets.has(record.target);
    }
    if (record.type === "childList") {
      return pass.ownParents.has(record.target);
    }
    return false;
  }

  // Takes the observer's pending records out; those not caused by this pass's
  // own writes mark the pass as having met a change by someone else.
  function settleRecords() {
    if (!observer || !pass) {
      return;
    }
    const records = observer.takeRecords();
    for (const record of records) {
      if (!isOwnRecord(record)) {
        pass.foreignChange = true;
        return;
      }
    }
  }

  // Runs page code (click handlers) inside the pass. Whatever the DOM records
  // show afterwards was done by the page or another script.
  function runPageCode(action) {
    settleRecords();
    try {
      action();
    } catch {
      // a failing click is passed over
    }
    if (observer && pass && observer.takeRecords().length > 0) {
      pass.foreignChange = true;
    }
    if (pass) {
      pass.pageCodeRuns += 1;
      pass.otherChanges += 1;
    }
    forgetTexts();
  }

  function clickTwice(el) {
    runPageCode(function () {
      el.dispatchEvent(
        new MouseEvent("click", { bubbles: true, cancelable: true, composed: true })
      );
    });
    if (typeof el.click === "function") {
      runPageCode(function () {
        el.click();
      });
    }
  }

  // ---- step 1: sidebar trim -------------------------------------------------

  function trimSidebar() {
    for (const text of REMOVE_SIDEBAR_TEXTS) {
      for (const el of findByText(text)) {
        const target = nearestActionNode(el);
        if (!target || isHugeNode(target)) {
          continue;
        }
        hideNode(target);
      }
    }
  }

  // ---- step 2: top-banner trim ----------------------------------------------

  function nearestBannerNode(el, keyword) {
    const width = window.innerWidth;
    const height = window.innerHeight;
    let current = el;
    // Once an element's text holds the keyword (which is not blank), so does
    // every ancestor's, without reading it: an element's text is part of its
    // parent's. (The root element's text is costly to build.)
    let holds = false;
    for (let examined = 0; current && examined < BANNER_SEARCH_LIMIT; examined += 1) {
      holds = holds || (elementHasText(current, keyword) && hasNonSpaceText(current));
      if (holds) {
        const rect = current.getBoundingClientRect();
        const position = viewOf(current).getComputedStyle(current).position;
        if (
          rect.width > BANNER_MIN_WIDTH_PX &&
          rect.height > BANNER_MIN_HEIGHT_PX &&
          rect.height <= Math.max(BANNER_MAX_HEIGHT_PX, BANNER_MAX_HEIGHT_RATIO * height) &&
          rect.width >= BANNER_MIN_WIDTH_RATIO * width &&
          (rect.top <= BANNER_MAX_TOP_RATIO * height || position === "fixed" || position === "sticky")
        ) {
          return current;
        }
      }
      current = current.parentElement;
    }
    return null;
  }

  function isCloseLikeNode(el) {
    return (
      includesAnyHint(textOf(el), BANNER_CLOSE_HINTS) ||
      includesAnyHint(norm(el.getAttribute("aria-label")), BANNER_CLOSE_HINTS) ||
      includesAnyHint(norm(el.getAttribute("class")), BANNER_CLOSE_HINTS)
    );
  }

  function findCloseButton(root) {
    if (!isElement(root)) {
      return null;
    }
    for (const candidate of root.querySelectorAll(CLOSE_CONTROL_SELECTOR)) {
      if (isCloseLikeNode(candidate)) {
        return candidate;
      }
    }
    return null;
  }

  function tryCloseBanner(banner) {
    let control = findCloseButton(banner);
    if (!control && banner.parentElement) {
      control = findCloseButton(banner.parentElement);
    }
    if (!control) {
      return;
    }
    clickTwice(control);
  }

  function trimTopBanner() {
    for (const text of REMOVE_TOP_BANNER_TEXTS) {
      for (const el of findByText(text)) {
        const target = nearestBannerNode(el, text) || nearestActionNode(el);
        if (!target) {
          continue;
        }
        const holder = hasNonSpaceText(target) ? target : el;
        if (!elementHasText(holder, text)) {
          continue;
        }
        tryCloseBanner(target);
        hideNode(target);
        const parent = target.parentElement;
        if (parent && elementHasText(parent, text) && !isHugeNode(parent)) {
          hideNode(parent);
        }
      }
    }
  }

  // ---- step 3: fixed top-strip trim -----------------------------------------

  function isTopStripContainer(el) {
    if (!visible(el) || isHugeNode(el)) {
      return false;
    }
    const rect = el.getBoundingClientRect();
    return (
      rect.bottom >= 0 &&
      rect.top <= Math.min(STRIP_MAX_TOP_PX, STRIP_MAX_TOP_RATIO * window.innerHeight) &&
      rect.height >= STRIP_MIN_HEIGHT_PX &&
      rect.height <= STRIP_MAX_HEIGHT_PX &&
      rect.width >= STRIP_MIN_WIDTH_RATIO * window.innerWidth
    );
  }

  function findTopStripFromCloseButton(el) {
    let current = el;
    for (let examined = 0; current && examined < STRIP_SEARCH_LIMIT; examined += 1) {
      if (isTopStripContainer(current)) {
        return current;
      }
      current = current.parentElement;
    }
    return null;
  }

  function isStripCloseBox(rect) {
    return !(
      rect.top > STRIP_CLOSE_MAX_TOP_RATIO * window.innerHeight ||
      rect.left < STRIP_CLOSE_MIN_LEFT_RATIO * window.innerWidth ||
      rect.width > STRIP_CLOSE_MAX_SIZE_PX ||
      rect.height > STRIP_CLOSE_MAX_SIZE_PX
    );
  }

  // Whether a hint of more than one character starts in `before` and ends in
  // `after` (the hints do not overlap one another). Only a `before` that ends
  // in a character that begins or continues such a hint can start one.
  function runsAcross(before, after) {
    if (!HINT_PREFIX_END_PATTERN.test(before)) {
      return false;
    }
    const joined = before + after;
    const pattern = new RegExp(LONG_CLOSE_HINT_PATTERN.source, "gi");
    for (let match = pattern.exec(joined); match; match = pattern.exec(joined)) {
      if (match.index < before.length && match.index + match[0].length > before.length) {
        return true;
      }
    }
    return false;
  }

  // The elements whose lower-cased text content holds a close hint, found
  // from the text nodes: an element's text content is the text of the text
  // nodes inside it, in order, so it holds a hint when one of those nodes
  // does, or when a hint runs across the end of one node into the next. The
  // second case is rare; for it the answer is null and the caller walks the
  // elements instead. Nothing is kept between passes.
  function closeHintTextElements() {
    const found = new Set();
    const root = document.documentElement;
    if (!root) {
      return found;
    }
    const walker = document.createTreeWalker(root, SHOW_TEXT | SHOW_CDATA_SECTION);
    let tail = "";
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const data = node.data;
      if (tail !== "" && data !== "" && runsAcross(tail, data.slice(0, LONGEST_CLOSE_HINT - 1))) {
        return null;
      }
      if (data.length >= LONGEST_CLOSE_HINT - 1) {
        tail = data.slice(data.length - (LONGEST_CLOSE_HINT - 1));
      } else {
        tail = (tail + data).slice(-(LONGEST_CLOSE_HINT - 1));
      }
      if (!CLOSE_HINT_PATTERN.test(data)) {
        continue;
      }
      for (let el = node.parentElement; el && !found.has(el); el = el.parentElement) {
        found.add(el);
      }
    }
    return found;
  }

  // The candidates of the top-strip trim that may be close-like, in document
  // order: those whose class or aria-label holds a close hint in any letter
  // case, and those whose text does. Every other candidate fails
  // isCloseLikeNode. The attributes are tested without norm, which only
  // changes white space: the hints hold none.
  function closeLikeCandidates() {
    const all = document.querySelectorAll(STRIP_CLOSE_CANDIDATE_SELECTOR);
    const byHintText = closeHintTextElements();
    if (!byHintText) {
      return closeLikeCandidatesByWalk(all);
    }
    const found = [];
    for (let i = 0, count = all.length; i < count; i += 1) {
      const el = all[i];
      if (byHintText.has(el) || attributeMatches(el, "class", CLOSE_HINT_PATTERN) || attributeMatches(el, "aria-label", CLOSE_HINT_PATTERN)) {
        found.push(el);
      }
    }
    return found;
  }

  // Whether an attribute's value matches a hint pattern (one that finds what
  // includesAnyHint finds, without a lower-cased copy of each value).
  function attributeMatches(el, name, pattern) {
    const value = el.getAttribute(name);
    return value !== null && pattern !== null && pattern.test(value);
  }

  // The same list by a pruned walk over the elements' texts (an element's
  // text is part of its ancestors' text).
  function closeLikeCandidatesByWalk(all) {
    const byAttribute = [];
    for (const el of all) {
      if (
        includesAnyHint(el.getAttribute("class"), BANNER_CLOSE_HINTS) ||
        includesAnyHint(el.getAttribute("aria-label"), BANNER_CLOSE_HINTS)
      ) {
        byAttribute.push(el);
      }
    }
    const byText = [];
    const root = document.documentElement;
    if (root) {
      walkTextSubtrees(
        root,
        function (el) {
          return includesAnyHint(textOf(el), BANNER_CLOSE_HINTS);
        },
        function (el) {
          if (el.matches(STRIP_CLOSE_CANDIDATE_SELECTOR)) {
            byText.push(el);
          }
        },
        function (el) {
          return el.matches(STRIP_CLOSE_CANDIDATE_SELECTOR);
        }
      );
    }
    return mergeInDocumentOrder(byText, byAttribute);
  }

  function trimFixedTopBannerByCloseButton() {
    // Until the first click only hides are made, and a hide changes no
    // element's tag, role, class, aria-label or text: the candidates that are
    // not close-like would all be skipped. The page code of a click may
    // change anything, so from the first click on the step goes over every
    // candidate, collected before that click, as they stood at its start.
    let candidates = closeLikeCandidates();
    let allCollected = false;
    for (let i = 0; i < candidates.length; i += 1) {
      const candidate = candidates[i];
      // The three tests only read; the cheapest runs first.
      if (!isCloseLikeNode(candidate)) {
        continue;
      }
      if (!isStripCloseBox(candidate.getBoundingClientRect())) {
        continue;
      }
      if (!visible(candidate)) {
        continue;
      }
      const strip = findTopStripFromCloseButton(candidate);
      if (!strip) {
        continue;
      }
      if (!allCollected) {
        candidates = Array.prototype.slice.call(
          document.querySelectorAll(STRIP_CLOSE_CANDIDATE_SELECTOR)
        );
        allCollected = true;
        i = candidates.indexOf(candidate);
      }
      clickTwice(candidate);
      hideNode(strip);
      const parent = strip.parentElement;
      if (parent && isTopStripContainer(parent)) {
        hideNode(parent);
      }
    }
  }

  // ---- home badges (default variant only) -----------------------------------

  function pseudoContentHasBadgeText(el) {
    for (const pseudo of ["::before", "::after"]) {
      let content;
      try {
        content = viewOf(el).getComputedStyle(el, pseudo).content || "";
      } catch {
        content = "";
      }
      // (The usual values first, as they stand without quotes.)
      if (content === "none" || content === "normal") {
        continue;
      }
      content = content.replace(/^["']/, "").replace(/["']$/, "");
      if (content === "" || content === "none" || content === "normal") {
        continue;
      }
      if (includesAnyText(content, REMOVE_HOME_BADGE_TEXTS)) {
        return true;
      }
    }
    return false;
  }

  function hasPseudoBadgeText(el) {
    return pseudoContentHasBadgeText(el);
  }

  function pseudoHasBadgeText(el) {
    return pseudoContentHasBadgeText(el);
  }

  function hasBadgeClass(el) {
    return (
      includesAnyHint(norm(el.getAttribute("class")), BADGE_CLASS_HINTS) ||
      includesAnyHint(norm(el.getAttribute("id")), BADGE_CLASS_HINTS)
    );
  }

  function isFloating(el) {
    let position;
    try {
      position = String(viewOf(el).getComputedStyle(el).position || "").toLowerCase();
    } catch {
      position = "";
    }
    return position === "absolute" || position === "fixed" || position === "sticky";
  }

  function trimKeepButtonBadges(button) {
    const remembered = rememberedRun(pass && pass.badgeRuns, button);
    if (remembered) {
      for (const el of remembered) {
        hideNode(el);
      }
      return;
    }
    const run = startRun(pass && pass.badgeRuns, button);
    if (!elementHasAnyText(button, KEEP_HOME_BUTTON_TEXTS)) {
      if (run) {
        run.finished = true;
      }
      return;
    }
    const buttonRect = button.getBoundingClientRect();
    const elements = [button].concat(Array.prototype.slice.call(button.querySelectorAll("*")));
    for (const el of elements) {
      const rect = el.getBoundingClientRect();
      const text = textOf(el);
      const textHit =
        norm(text) !== "" &&
        !includesAnyText(text, KEEP_HOME_BUTTON_TEXTS) &&
        includesAnyText(text, REMOVE_HOME_BADGE_TEXTS);
      const pseudoHit = hasPseudoBadgeText(el);
      const classHit = hasBadgeClass(el);
      const badgeSized = rect.width <= BADGE_MAX_WIDTH_PX && rect.height <= BADGE_MAX_HEIGHT_PX;
      const topRight =
        rect.left >= buttonRect.left + BADGE_TOP_RIGHT_LEFT_RATIO * buttonRect.width &&
        rect.top <= buttonRect.top + BADGE_TOP_RIGHT_TOP_RATIO * buttonRect.height;
      const candidate =
        textHit || pseudoHit || (classHit && badgeSized && (topRight || isFloating(el)));
      if (!candidate) {
        continue;
      }
      if (
        badgeSized ||
        REMOVE_HOME_BADGE_TEXTS.indexOf(norm(text)) >= 0 ||
        pseudoHit ||
        classHit
      ) {
        hideNode(el);
        if (run) {
          run.found.push(el);
        }
      }
    }
    if (run) {
      run.finished = true;
    }
  }

  // Could a declaration give a ::before or ::after content that shows a
  // badge text? Only a literal holding it, or a value taken from elsewhere.
  function contentMayShowBadge(value) {
    if (!value) {
      return false;
    }
    if (includesAnyText(value, REMOVE_HOME_BADGE_TEXTS)) {
      return true;
    }
    return /attr\(|var\(|env\(|counter|inherit|revert|unset/i.test(value);
  }

  // A declaration block's "content" and "all", through the attributes named
  // after them (their values are getPropertyValue's) where the engine has them.
  const NAMED_DECLARATIONS = (function () {
    const style = document.createElement("span").style;
    return typeof style.content === "string" && typeof style.all === "string";
  })();

  function declaredContent(style) {
    return NAMED_DECLARATIONS ? style.content : style.getPropertyValue("content");
  }

  function declaredAll(style) {
    return NAMED_DECLARATIONS ? style.all : style.getPropertyValue("all");
  }

  // The selectors of a rule's selector list, split at the commas that are
  // not inside brackets, parentheses or quotes.
  function splitSelectorList(text) {
    const selectors = [];
    let depth = 0;
    let quote = "";
    let from = 0;
    for (let i = 0; i < text.length; i += 1) {
      const ch = text[i];
      if (quote) {
        if (ch === quote) {
          quote = "";
        }
      } else if (ch === "\"" || ch === "'") {
        quote = ch;
      } else if (ch === "(" || ch === "[") {
        depth += 1;
      } else if (ch === ")" || ch === "]") {
        depth -= 1;
      } else if (ch === "," && depth === 0) {
        selectors.push(text.slice(from, i));
        from = i + 1;
      }
    }
    selectors.push(text.slice(from));
    return selectors;
  }

  // Adds to `out` the selector of the elements whose ::before or ::after a
  // rule with this selector list styles. Selectors of other targets are
  // passed over: a pseudo element takes an element's own content only
  // through a rule of its own ("content: inherit"). False when a selector
  // cannot be placed this way (escapes, nesting, scoping, shadow parts).
  function addOriginatingSelectors(selectorText, out) {
    if (typeof selectorText !== "string" || /[\\&]/.test(selectorText)) {
      return false;
    }
    for (const selector of splitSelectorList(selectorText)) {
      const match = /::?(before|after)\s*$/i.exec(selector);
      if (!match) {
        continue;
      }
      const rest = selector.slice(0, match.index).trim();
      if (/:(before|after|first-line|first-letter|host|scope)\b|::|slotted|part\(/i.test(rest)) {
        return false;
      }
      out.push(rest === "" || /[>+~]$/.test(rest) ? rest + " *" : rest);
    }
    return true;
  }

  // Goes over the rules and adds the originating selectors of those that may
  // give a ::before or ::after a content showing a badge text: a literal that
  // holds one, a value taken from elsewhere, or an "all" declaration. False
  // when such a rule cannot be placed (or `out` is null: then any such rule
  // is one that cannot be placed). Rules inside a style rule or a scope rule
  // have selectors relative to it.
  // (An indexed loop and the declarations read by their attribute names take
  // a fraction of the time of an iterator and getPropertyValue, which
  // matters on pages with thousands of rules.)
  function collectPseudoSources(rules, out, nested) {
    for (let i = 0, count = rules.length; i < count; i += 1) {
      const rule = rules[i];
      const style = rule.style;
      if (style && (contentMayShowBadge(declaredContent(style)) || declaredAll(style))) {
        if (!out || nested || !addOriginatingSelectors(rule.selectorText, out)) {
          return false;
        }
      }
      if (rule.styleSheet && !collectSheetPseudoSources(rule.styleSheet, out)) {
        return false;
      }
      const children = rule.cssRules;
      if (children && children.length > 0) {
        const scoped = nested || !!style || (typeof CSSScopeRule === "function" && rule instanceof CSSScopeRule);
        if (!collectPseudoSources(children, out, scoped)) {
          return false;
        }
      }
    }
    return true;
  }

  function collectSheetPseudoSources(sheet, out) {
    let rules;
    try {
      rules = sheet.cssRules;
    } catch {
      return false;
    }
    return !!rules && collectPseudoSources(rules, out, false);
  }

  // Which elements' ::before or ::after may show a badge text, as far as the
  // style sheets and animations tell: null when any element's may (a sheet
  // that cannot be read, a rule that cannot be placed, such a rule in a
  // shadow root's sheet, an animation of content); otherwise a selector list
  // of the elements whose may ("" for none). Read anew on every pass: a rule
  // changed in place through the CSSOM leaves no trace to invalidate a cache
  // by.
  //
  // In two parts: the document's sheets (the originating selectors, or null)
  // and, when they are placed, the rest. Only the rest needs the shadow roots,
  // whose search reads every element.
  function documentPseudoBadgeSources() {
    try {
      const selectors = [];
      const sheets = Array.prototype.slice.call(document.styleSheets);
      for (const sheet of document.adoptedStyleSheets || []) {
        sheets.push(sheet);
      }
      for (const sheet of sheets) {
        if (!collectSheetPseudoSources(sheet, selectors)) {
          return null;
        }
      }
      return selectors;
    } catch {
      return null;
    }
  }

  function pseudoBadgeSources(selectors, shadowRoots) {
    try {
      for (const shadowRoot of shadowRoots) {
        const shadowSheets = Array.prototype.slice.call(shadowRoot.styleSheets);
        for (const sheet of shadowRoot.adoptedStyleSheets || []) {
          shadowSheets.push(sheet);
        }
        for (const sheet of shadowSheets) {
          if (!collectSheetPseudoSources(sheet, null)) {
            return null;
          }
        }
      }
      for (const animation of document.getAnimations ? document.getAnimations() : []) {
        const effect = animation.effect;
        const frames = effect && effect.getKeyframes ? effect.getKeyframes() : [];
        for (const frame of frames) {
          if ("content" in frame) {
            return null;
          }
        }
      }
      const list = selectors.join(", ");
      if (list !== "") {
        document.createDocumentFragment().querySelector(list);
      }
      return list;
    } catch {
      return null;
    }
  }

  // The elements of root's subtree, root included, that match a selector
  // list, in document order.
  function elementsMatching(root, list) {
    if (list === "") {
      return [];
    }
    const found = root.matches(list) ? [root] : [];
    for (const el of root.querySelectorAll(list)) {
      found.push(el);
    }
    return found;
  }

  // The number of elements of `list` (document order) that are `el` or come
  // before it.
  function countUpTo(list, el) {
    let low = 0;
    let high = list.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (list[middle] === el || list[middle].compareDocumentPosition(el) & FOLLOWING) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // The detached badge trim looks, when no pseudo element can show a badge
  // text, only at the elements whose text holds a badge text (a pruned walk)
  // and those whose class or id holds a class hint: no other element can have
  // a text or class hit.
  function badgeTextElements(root) {
    const found = [];
    walkTextSubtrees(
      root,
      function (el) {
        return elementHasAnyText(el, REMOVE_HOME_BADGE_TEXTS);
      },
      function (el) {
        found.push(el);
      }
    );
    return found;
  }

  // includesAnyHint(value, BADGE_CLASS_HINTS) on an attribute, by a pattern
  // of the hints that ignores ASCII letter case, without a lower-cased copy of
  // each value. Lower-casing turns no other character into a letter of a
  // hint: "İ" becomes "i" and a combining dot (no hint has an "i" that ends
  // it), the Kelvin sign "k" (no hint has a "k").
  const BADGE_CLASS_PATTERN = BADGE_CLASS_HINTS.length === 0
    ? null
    : new RegExp(BADGE_CLASS_HINTS.join("|"), "i");

  // The elements of root's subtree, root included, in document order, whose
  // class or id holds a class hint in any letter case (hasBadgeClass without
  // norm, which only changes white space: the hints hold none); and the open
  // shadow roots that those elements host.
  function scanBadgeClassesAndShadowRoots(root) {
    const scan = { byClass: [], shadowRoots: [] };
    const visit = function (el) {
      if (attributeMatches(el, "class", BADGE_CLASS_PATTERN) || attributeMatches(el, "id", BADGE_CLASS_PATTERN)) {
        scan.byClass.push(el);
      }
      if (el.shadowRoot) {
        scan.shadowRoots.push(el.shadowRoot);
      }
    };
    visit(root);
    const all = root.getElementsByTagName("*");
    for (let i = 0; i < all.length; i += 1) {
      visit(all[i]);
    }
    return scan;
  }

  // Merges two lists of elements of one document, each in document order and
  // without repeats, into one such list. Each element of the shorter list
  // finds its place in the longer one by binary search.
  function mergeInDocumentOrder(first, second) {
    const short = first.length <= second.length ? first : second;
    const long = short === first ? second : first;
    const merged = [];
    let start = 0;
    for (const el of short) {
      let low = start;
      let high = long.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (long[middle] !== el && long[middle].compareDocumentPosition(el) & FOLLOWING) {
          low = middle + 1;
        } else {
          high = middle;
        }
      }
      for (let i = start; i < low; i += 1) {
        merged.push(long[i]);
      }
      merged.push(el);
      start = low < long.length && long[low] === el ? low + 1 : low;
    }
    for (let i = start; i < long.length; i += 1) {
      merged.push(long[i]);
    }
    return merged;
  }

  function trimDetachedHomeBadges() {
    const anchors = [];
    for (const text of HOME_BADGE_ANCHOR_TEXTS) {
      for (const el of findByText(text)) {
        anchors.push(el);
      }
    }
    if (anchors.length === 0) {
      return;
    }
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    let measured = false;
    for (const anchor of anchors) {
      if (!visible(anchor)) {
        continue;
      }
      const rect = anchor.getBoundingClientRect();
      if (!(rect.width > 0 && rect.height > 0)) {
        continue;
      }
      measured = true;
      left = Math.min(left, rect.left);
      top = Math.min(top, rect.top);
      right = Math.max(right, rect.right);
      bottom = Math.max(bottom, rect.bottom);
    }
    if (!measured) {
      return;
    }
    left -= BADGE_AREA_MARGIN_LEFT_PX;
    top -= BADGE_AREA_MARGIN_TOP_PX;
    right += BADGE_AREA_MARGIN_RIGHT_PX;
    bottom += BADGE_AREA_MARGIN_BOTTOM_PX;

    const root = document.body || document.documentElement;
    if (!root) {
      return;
    }
    const documentSources = documentPseudoBadgeSources();
    const scan = documentSources === null ? null : scanBadgeClassesAndShadowRoots(root);
    const pseudoSources = scan === null ? null : pseudoBadgeSources(documentSources, scan.shadowRoots);
    let candidates;
    // Elements whose ::before or ::after may show a badge text (null: any).
    let byPseudo = null;
    let recollect = null;
    // Elements whose text holds a badge text, when every element is a
    // candidate: the pruned walk finds them without reading the text of the
    // others (hides change no text, and no page code runs in this step).
    let byText = null;
    if (pseudoSources === null) {
      candidates = [root].concat(Array.prototype.slice.call(root.querySelectorAll("*")));
      byText = new Set(badgeTextElements(root));
    } else {
      // No other element can have a text, class or pseudo-content hit. An
      // element that is a candidate by its class alone is hidden only when
      // it is floating. Until this step hides something the page is as it
      // was when the step began (it only reads), so such elements that are
      // not floating now are left out; after each hide the walk goes on over
      // every candidate, with the pseudo-content candidates matched anew,
      // since a hide may change others' styles and what selectors match.
      const byText = badgeTextElements(root);
      const byClass = scan.byClass;
      byPseudo = new Set(elementsMatching(root, pseudoSources));
      candidates = mergeInDocumentOrder(
        mergeInDocumentOrder(byText, byClass.filter(isFloating)),
        Array.from(byPseudo)
      );
      recollect = function () {
        const matching = elementsMatching(root, pseudoSources);
        byPseudo = new Set(matching);
        return mergeInDocumentOrder(mergeInDocumentOrder(byText, byClass), matching);
      };
    }
    // isHugeBox with the window's size read once: a step without page code
    // does not change it.
    const hugeArea = hugeAreaOfWindow();
    for (let i = 0; i < candidates.length; i += 1) {
      const el = candidates[i];
      const rect = el.getBoundingClientRect();
      const small =
        rect.width > 0 &&
        rect.width <= DETACHED_BADGE_MAX_WIDTH_PX &&
        rect.height > 0 &&
        rect.height <= DETACHED_BADGE_MAX_HEIGHT_PX;
      const inArea =
        rect.right >= left && rect.left <= right && rect.bottom >= top && rect.top <= bottom;
      if (!small || !inArea || isHugeBox(el, rect, hugeArea) || !visible(el)) {
        continue;
      }
      if (
        (byText ? byText.has(el) : elementHasAnyText(el, REMOVE_HOME_BADGE_TEXTS)) ||
        (hasBadgeClass(el) && isFloating(el)) ||
        ((byPseudo === null || byPseudo.has(el)) && pseudoHasBadgeText(el))
      ) {
        hideNode(el);
        if (recollect) {
          candidates = recollect();
          i = countUpTo(candidates, el) - 1;
        }
      }
    }
  }

  // ---- home actions and kept buttons ----------------------------------------

  function nearestModuleNode(el) {
    return isElement(el) ? el.closest(MODULE_SELECTOR) : null;
  }

  function nudgeNodeRight(el) {
    if (!isElement(el)) {
      return;
    }
    writeDeclarations(el, RIGHT_SHIFT_DECLARATIONS);
  }

  function ensurePseudoIconNudgeStyle() {
    if (document.getElementById(PSEUDO_STYLE_ID)) {
      return;
    }
    const parent = document.head || document.documentElement;
    if (!parent) {
      return;
    }
    const style = document.createElement("style");
    style.id = PSEUDO_STYLE_ID;
    style.textContent = PSEUDO_STYLE_TEXT;
    noteOwnChildList(parent);
    parent.appendChild(style);
  }

  function ensureButtonContentWrap(button) {
    for (const child of button.children) {
      if (child.getAttribute(CENTER_WRAP_ATTR) === "1") {
        return child;
      }
    }
    const wrap = button.ownerDocument.createElement("span");
    wrap.setAttribute(CENTER_WRAP_ATTR, "1");
    noteOwnChildList(button);
    while (button.firstChild) {
      wrap.appendChild(button.firstChild);
    }
    button.appendChild(wrap);
    return wrap;
  }

  function nudgeIconNearKeyword(button) {
    const targets = [];
    const walker = button.ownerDocument.createTreeWalker(button, 4);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const value = node.nodeValue;
      if (norm(value) === "" || !includesAnyText(value, KEEP_HOME_BUTTON_TEXTS)) {
        continue;
      }
      const parent = node.parentElement;
      if (!parent) {
        continue;
      }
      let target = parent.previousElementSibling;
      if (!target && parent.parentElement) {
        target = parent.parentElement.previousElementSibling;
      }
      if (!target) {
        const wrap = parent.closest("[" + CENTER_WRAP_ATTR + "=\"1\"]");
        if (wrap && wrap.firstElementChild) {
          target = wrap.firstElementChild;
        }
      }
      if (target && targets.indexOf(target) < 0) {
        targets.push(target);
      }
    }
    for (const target of targets) {
      nudgeNodeRight(target);
    }
  }

  function nudgeLeadingVisualNodes(button) {
    if (!elementHasAnyText(button, KEEP_HOME_BUTTON_TEXTS)) {
      return;
    }
    setMark(button, KEEP_BUTTON_ATTR);
    let carrier = null;
    for (const el of button.querySelectorAll(TEXT_CARRIER_SELECTOR)) {
      if (elementHasAnyText(el, KEEP_HOME_BUTTON_TEXTS)) {
        carrier = el;
        break;
      }
    }
    if (!carrier) {
      return;
    }
    for (let sibling = carrier.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
      nudgeNodeRight(sibling);
    }
    const parent = carrier.parentElement;
    if (parent) {
      for (let sibling = parent.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
        nudgeNodeRight(sibling);
      }
    }
  }

  function hasBackgroundImage(style) {
    const image = style ? style.backgroundImage : "";
    return !!image && image !== "none";
  }

  function shiftBackgroundPosition(el, style) {
    let position = backgroundMemory.get(el);
    if (position === undefined) {
      position = style.backgroundPositionX || "0px";
      backgroundMemory.set(el, position);
    }
    const number = parseFloat(position);
    const value = isFinite(number)
      ? number + SAFE_ICON_NUDGE_X + "px"
      : "calc(" + position + " + " + SAFE_ICON_NUDGE_X + "px)";
    setImportant(el, "background-position-x", value);
  }

  // ---- what a step found on a button, kept once per page state in a pass ---
  //
  // Within one pass nothing changes the page but this script's own writes
  // and the page code it runs (close-control clicks): no event, timer,
  // resize, font or image load comes between two synchronous steps, so
  // boxes and computed styles read at one moment of the pass read the same
  // at a later moment whose page is the same. On the launcher, a kept
  // button is laid out once for every element that holds its kept text, and
  // its badge trim and background shift run each time, the background shift
  // right after the centring wrapper's width has been written max-content
  // (it is written auto again after): reading there would make the engine
  // recompute the button's styles and lay it out again for every run. So
  // each of these two steps keeps, per pass and button, the elements its
  // first run acted on (hid, or found with a background image), and a later
  // run of the same pass acts on those again, in the same order and with the
  // same writes, instead of reading, when the page is the same as at the
  // start of that first run. From the same page the same writes lead through
  // the same pages, so every read of the first run would read the same.
  //
  // Invalidation: a run's record belongs to one pass (a new pass starts
  // empty) and is taken only when the run ended. It is not used once
  // anything other than an inline style changed after the run began (a
  // mark, a wrapper, the style element, any page code), or when an inline
  // style block that this pass wrote since then differs from its text at
  // that moment; the run's own writes count as such writes.

  function styleLogUnchangedSince(from) {
    const checked = new Set();
    for (let i = from; i < pass.styleLog.length; i += 1) {
      const entry = pass.styleLog[i];
      if (checked.has(entry.el)) {
        continue;
      }
      checked.add(entry.el);
      if (entry.el.style.cssText !== entry.before) {
        return false;
      }
    }
    return true;
  }

  // The elements a finished earlier run on this button acted on, when the
  // page is as it was at that run's start; otherwise null.
  function rememberedRun(runs, button) {
    const run = runs ? runs.get(button) : undefined;
    if (!run || !run.finished || run.otherChanges !== pass.otherChanges || !styleLogUnchangedSince(run.styleLogLength)) {
      return null;
    }
    return run.found;
  }

  // A new record for a run that is about to read the page; finish it with
  // finishRun when the run is over.
  function startRun(runs, button) {
    if (!runs) {
      return null;
    }
    const run = { otherChanges: pass.otherChanges, styleLogLength: pass.styleLog.length, found: [], finished: false };
    runs.set(button, run);
    return run;
  }

  function nudgeBackgroundImageNodes(button) {
    const remembered = rememberedRun(pass && pass.backgroundRuns, button);
    if (remembered) {
      for (const el of remembered) {
        shiftBackgroundPosition(el, null);
      }
      return;
    }
    const run = startRun(pass && pass.backgroundRuns, button);
    const elements = [button].concat(Array.prototype.slice.call(button.querySelectorAll("*")));
    for (const el of elements) {
      const style = viewOf(el).getComputedStyle(el);
      if (hasBackgroundImage(style)) {
        shiftBackgroundPosition(el, style);
        if (run) {
          run.found.push(el);
        }
      }
    }
    if (run) {
      run.finished = true;
    }
  }

  function nudgeModuleInnerContent(module) {
    for (const child of Array.prototype.slice.call(module.children)) {
      writeDeclarations(child, MODULE_CONTENT_DECLARATIONS);
    }
  }

  // Whether the text-declaration loop of layOutKeptModuleButton reaches the
  // wrapper (a child of the button, so among its descendants).
  function wrapGetsTextDeclarations(wrap) {
    return wrap.matches(TEXT_ELEMENT_SELECTOR) && hasNonSpaceText(wrap);
  }

  function layOutKeptModuleButton(button) {
    if (!IS_LEGACY) {
      trimKeepButtonBadges(button);
    }
    ensurePseudoIconNudgeStyle();
    writeDeclarations(button, KEPT_BUTTON_DECLARATIONS);
    const wrap = ensureButtonContentWrap(button);
    // A wrapper that holds text gets the text declarations below, whose
    // "auto" width replaces the "max-content" written here. Its width is
    // written once, as "auto", in max-content's place, so the declaration
    // block ends byte for byte the same: a property written twice in one
    // task makes the engine lay the button out again and repaint it on every
    // pass. Nothing in between changes the wrapper's text or tag.
    writeDeclarations(wrap, wrapGetsTextDeclarations(wrap) ? CENTER_WRAP_TEXT_DECLARATIONS : CENTER_WRAP_DECLARATIONS);
    for (const icon of button.querySelectorAll(MODULE_ICON_SELECTOR)) {
      writeDeclarations(icon, KEPT_ICON_DECLARATIONS);
      nudgeNodeRight(icon);
    }
    nudgeIconNearKeyword(button);
    nudgeLeadingVisualNodes(button);
    nudgeBackgroundImageNodes(button);
    for (const el of button.querySelectorAll(TEXT_ELEMENT_SELECTOR)) {
      if (hasNonSpaceText(el)) {
        writeDeclarations(el, KEPT_TEXT_DECLARATIONS);
      }
    }
  }

  function trimHomeActions() {
    let title = null;
    for (const text of HOME_TITLE_TEXTS) {
      const found = findByText(text);
      if (found.length > 0) {
        title = found[0];
        break;
      }
    }
    if (!title) {
      return;
    }

    for (const text of REMOVE_HOME_MODULE_TEXTS) {
      for (const el of findByText(text)) {
        const target = nearestModuleNode(el) || nearestActionNode(el);
        if (!target || !target.isConnected || !visible(target) || isHugeNode(target)) {
          continue;
        }
        hideNode(target);
      }
    }

    const seeds = [];
    for (const text of KEEP_HOME_BUTTON_TEXTS) {
      for (const el of findByText(text)) {
        seeds.push(el);
      }
    }
    for (const seed of seeds) {
      const module = nearestModuleNode(seed);
      if (!module || !visible(module) || isHugeNode(module)) {
        continue;
      }
      writeDeclarations(module, KEPT_MODULE_DECLARATIONS);
      for (const button of Array.prototype.slice.call(module.querySelectorAll(BUTTON_SELECTOR))) {
        layOutKeptModuleButton(button);
      }
      nudgeModuleInnerContent(module);
    }
  }

  // Kept buttons of a document, in document order. A kept button's text holds
  // a kept text, and so does the text of each of its ancestors.
  function keptButtonsOf(doc) {
    const buttons = [];
    const root = doc.documentElement;
    if (!root) {
      return buttons;
    }
    walkTextSubtrees(
      root,
      function (el) {
        return elementHasAnyText(el, KEEP_HOME_BUTTON_TEXTS);
      },
      function (el) {
        if (el.matches(BUTTON_SELECTOR)) {
          buttons.push(el);
        }
      },
      function (el) {
        return el.matches(BUTTON_SELECTOR);
      }
    );
    return buttons;
  }

  function nudgeKeepButtonsGlobally() {
    ensurePseudoIconNudgeStyle();
    for (const button of keptButtonsOf(document)) {
      if (!IS_LEGACY) {
        trimKeepButtonBadges(button);
      }
      for (const icon of button.querySelectorAll(GLOBAL_ICON_SELECTOR)) {
        nudgeNodeRight(icon);
      }
      nudgeIconNearKeyword(button);
      nudgeLeadingVisualNodes(button);
      nudgeBackgroundImageNodes(button);
    }
  }

  function frameDocumentsOf(doc) {
    const frames = [];
    for (const frame of doc.querySelectorAll("iframe")) {
      try {
        const frameDocument = frame.contentDocument;
        const frameWindow = frame.contentWindow;
        if (frameDocument && frameWindow) {
          frames.push(frameDocument);
        }
      } catch {
        // a frame of another origin is skipped
      }
    }
    return frames;
  }

  function isIconLike(el, style) {
    const tag = String(el.tagName || "").toLowerCase();
    if (tag === "img" || tag === "svg" || tag === "i") {
      return true;
    }
    if (String(el.getAttribute("class") || "").toLowerCase().indexOf("icon") >= 0) {
      return true;
    }
    if (String(el.getAttribute("aria-hidden") || "").toLowerCase() === "true") {
      return true;
    }
    return hasBackgroundImage(style);
  }

  function forceNudgeKeepButtonsEverywhere() {
    const documents = [document];
    const firstLevel = frameDocumentsOf(document);
    for (const frameDocument of firstLevel) {
      documents.push(frameDocument);
    }
    for (const frameDocument of firstLevel) {
      try {
        for (const inner of frameDocumentsOf(frameDocument)) {
          documents.push(inner);
        }
      } catch {
        // an unreachable frame is skipped
      }
    }
    for (const doc of documents) {
      for (const button of keptButtonsOf(doc)) {
        setMark(button, KEEP_BUTTON_ATTR);
        for (const el of Array.prototype.slice.call(button.querySelectorAll("*"))) {
          let style;
          try {
            style = viewOf(el).getComputedStyle(el);
          } catch {
            style = null;
          }
          if (!isIconLike(el, style)) {
            continue;
          }
          nudgeNodeRight(el);
          if (hasBackgroundImage(style)) {
            shiftBackgroundPosition(el, style);
          }
        }
      }
    }
  }

  // ---- the pass and its scheduling ------------------------------------------

  function apply() {
    try {
      trimSidebar();
      trimTopBanner();
      trimFixedTopBannerByCloseButton();
      trimHomeActions();
      if (!IS_LEGACY) {
        trimDetachedHomeBadges();
      }
      nudgeKeepButtonsGlobally();
      forceNudgeKeepButtonsEverywhere();
    } catch {
      // the pass ends here; the next trigger runs a complete pass
      pass.failed = true;
    }
  }

  // ---- the settled page --------------------------------------------------------
  //
  // A complete pass that ended with the page as it began (its writes, if
  // any, undid one another: on the launcher's home page the trim itself
  // writes an element's offset twice per pass, as its steps prescribe) found
  // the page settled: a pass run on it again ends in the same page. What it
  // found is kept: every element whose
  // inline declarations it put in place (or found in place), with those
  // declarations and the element's whole inline declaration block, and the
  // window's size. When another script then changes only the inline style of
  // such elements (the icon nudge every 1.2 s writes values the trim owns:
  // icon offsets and transforms, label display and width), this script
  // writes its declarations back on those elements alone; it does so only
  // when that makes each element's declaration block again exactly what the
  // settled pass left, so the page is again the settled page, which is what
  // a complete pass makes of it. The writes come from the observer's
  // microtask, as a complete pass's did, so nothing is painted in between.
  // Anything else goes to a complete pass.
  //
  // Invalidation: the kept state is replaced by every complete pass (and is
  // null after one that left the page changed, met a change by someone
  // else, ran page code or failed); a change of any other kind (children, other
  // attributes, another element's style), a declaration block that the
  // write-back would not make equal to the kept one, or another window size
  // or scroll position starts a complete pass instead. What changes a page
  // without a record (scrolling inside a box, hover, a font that arrives) is
  // seen by the next timer pass, as on a page that nothing else changes.

  let settled = null;
  let scratchBlock = null;

  function viewState() {
    return [window.innerWidth, window.innerHeight, window.scrollX, window.scrollY].join(" ");
  }

  function settledPageOf(finished, again) {
    if (again || finished.failed || finished.pageCodeRuns > 0 || finished.marked || finished.ownParents.size > 0) {
      return null;
    }
    const blocks = new Map();
    for (const el of finished.ensured.keys()) {
      blocks.set(el, el.style.cssText);
    }
    // Writes that undid one another within the pass leave the page as it was.
    for (const [el, before] of finished.blocksBefore) {
      if (blocks.get(el) !== before) {
        return null;
      }
    }
    return {
      ensured: finished.ensured,
      blocks: blocks,
      view: viewState(),
    };
  }

  // Writes this script's declarations back when the records show only
  // inline-style changes of elements of the settled page and the write-back
  // makes the page the settled page again. False when a complete pass has to
  // run.
  function restoreSettledPage(records) {
    if (!settled || pass || viewState() !== settled.view) {
      return false;
    }
    const targets = new Set();
    for (const record of records) {
      if (record.type !== "attributes" || record.attributeName !== "style" || !settled.ensured.has(record.target)) {
        return false;
      }
      targets.add(record.target);
    }
    if (!scratchBlock) {
      scratchBlock = document.createElement("span").style;
    }
    for (const el of targets) {
      if (!el.isConnected || !el.style) {
        return false;
      }
      scratchBlock.cssText = el.style.cssText;
      for (const [property, value] of settled.ensured.get(el)) {
        scratchBlock.setProperty(property, value, "important");
      }
      if (scratchBlock.cssText !== settled.blocks.get(el)) {
        return false;
      }
    }
    for (const el of targets) {
      for (const [property, value] of settled.ensured.get(el)) {
        setImportant(el, property, value);
      }
    }
    // The records of these writes are this script's own.
    observer.takeRecords();
    return true;
  }

  // One pass with the bookkeeping around it. The records of this pass's own
  // writes are taken out of the observer before they can start another pass;
  // a change by the page met during the pass starts one more pass, as the
  // observer would have.
  function runPass() {
    if (pass) {
      passRequested = true;
      return;
    }
    pass = {
      texts: new Map(),
      ownTargets: new Set(),
      ownParents: new Set(),
      foreignChange: false,
      pageCodeRuns: 0,
      ensured: new Map(),
      blocksBefore: new Map(),
      styleLog: [],
      otherChanges: 0,
      backgroundRuns: new Map(),
      badgeRuns: new Map(),
      marked: false,
      failed: false,
    };
    if (observer) {
      // Changes made before the pass began are all seen by it.
      observer.takeRecords();
    }
    let again;
    try {
      apply();
    } finally {
      settleRecords();
      again = pass.foreignChange || passRequested;
      settled = settledPageOf(pass, again);
      pass = null;
      passRequested = false;
    }
    if (again) {
      queueMicrotask(runPass);
    }
  }

  function boot() {
    runPass();
    const root = document.documentElement || document.body;
    if (root) {
      observer = new MutationObserver(function (records) {
        if (!restoreSettledPage(records)) {
          runPass();
        }
      });
      observer.observe(root, { childList: true, subtree: true, attributes: true });
    }
    window.addEventListener("load", function () {
      runPass();
    });
    setTimeout(runPass, FIRST_PASS_DELAY_MS);
    setTimeout(runPass, SECOND_PASS_DELAY_MS);
    setInterval(runPass, REPEAT_PASS_PERIOD_MS);
  }

  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", boot, { once: true });
  } else {
    boot();
  }
})();
