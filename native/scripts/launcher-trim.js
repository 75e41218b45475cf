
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
  const FOLLOWING = 4;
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
      form = { normal: normal, pieces: normal.split(" "), spaced: normal.indexOf(" ") >= 0 };
      keywordForms.set(keyword, form);
    }
    return form;
  }

  // A keyword without white space is found in the normalised value exactly
  // when it is found in the raw value, since normalising only touches white
  // space; a keyword with spaces needs the normalised value, and only when
  // each of its pieces occurs in the raw value.
  function includesText(value, keyword) {
    const form = keywordForm(keyword);
    const text = value === null || value === undefined ? "" : String(value);
    if (!form.spaced) {
      return text.indexOf(form.normal) >= 0;
    }
    for (const piece of form.pieces) {
      if (text.indexOf(piece) < 0) {
        return false;
      }
    }
    return norm(text).indexOf(form.normal) >= 0;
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

  function normTextOf(el) {
    if (!pass) {
      return norm(el.textContent);
    }
    let text = pass.normTexts.get(el);
    if (text === undefined) {
      text = norm(textOf(el));
      pass.normTexts.set(el, text);
    }
    return text;
  }

  function forgetTexts() {
    if (pass) {
      pass.texts.clear();
      pass.normTexts.clear();
    }
  }

  // includesText on an element's text content, normalising it only when the
  // keyword holds a space and every piece of it occurs in the raw text.
  function elementHasText(el, keyword) {
    const form = keywordForm(keyword);
    const text = textOf(el);
    if (!form.spaced) {
      return text.indexOf(form.normal) >= 0;
    }
    for (const piece of form.pieces) {
      if (text.indexOf(piece) < 0) {
        return false;
      }
    }
    return normTextOf(el).indexOf(form.normal) >= 0;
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

  function isHugeBox(el, rect) {
    const doc = el.ownerDocument;
    if (el === doc.body || el === doc.documentElement) {
      return true;
    }
    return boxArea(rect) > HUGE_AREA_RATIO * window.innerWidth * window.innerHeight;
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

  // Visits, in document order, every element of root's subtree that passes
  // hasText. An element whose text content lacks a keyword has no descendant
  // whose text holds it (a descendant's normalised text is part of its
  // ancestor's), so such subtrees are skipped.
  function walkTextSubtrees(root, hasText, visit) {
    const walker = root.ownerDocument.createTreeWalker(root, SHOW_ELEMENT);
    let node = root;
    while (node) {
      if (hasText(node)) {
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
        return elementHasText(el, keyword) && (!emptyKeyword || normTextOf(el) !== "");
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

  function noteOwnWrite(el) {
    if (pass) {
      pass.ownTargets.add(el);
    }
  }

  function noteOwnChildList(parent) {
    if (pass) {
      pass.ownParents.add(parent);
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
    if (
      style.getPropertyPriority(property) === "important" &&
      style.getPropertyValue(property) === serializedValue(property, value)
    ) {
      return;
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
    for (let examined = 0; current && examined < BANNER_SEARCH_LIMIT; examined += 1) {
      if (elementHasText(current, keyword) && normTextOf(current) !== "") {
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
        const holder = normTextOf(target) !== "" ? target : el;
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

  // The candidates of the top-strip trim that may be close-like, in document
  // order: those whose class or aria-label holds a close hint in any letter
  // case, and those whose text does (found by a pruned walk, since an
  // element's text is part of its ancestors' text). Every other candidate
  // fails isCloseLikeNode. The attributes are tested without norm, which
  // only changes white space: the hints hold none.
  function closeLikeCandidates() {
    const byAttribute = [];
    for (const el of document.querySelectorAll(STRIP_CLOSE_CANDIDATE_SELECTOR)) {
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
    if (!elementHasAnyText(button, KEEP_HOME_BUTTON_TEXTS)) {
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
      }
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

  function rulesMayShowBadge(rules) {
    for (const rule of rules) {
      const style = rule.style;
      if (style && (contentMayShowBadge(style.getPropertyValue("content")) || style.getPropertyValue("all"))) {
        return true;
      }
      if (rule.styleSheet && sheetMayShowBadge(rule.styleSheet)) {
        return true;
      }
      if (rule.cssRules && rule.cssRules.length > 0 && rulesMayShowBadge(rule.cssRules)) {
        return true;
      }
    }
    return false;
  }

  function sheetMayShowBadge(sheet) {
    let rules;
    try {
      rules = sheet.cssRules;
    } catch {
      return true;
    }
    return !rules || rulesMayShowBadge(rules);
  }

  // True unless every style sheet that reaches the document's elements can be
  // read and none of them, nor any running animation, can give a pseudo
  // element a content that shows a badge text. Only then may the detached
  // badge trim leave out the pseudo-content reads of elements that are no
  // candidates by text or class.
  function pseudoBadgeTextPossible(shadowRoots) {
    try {
      const sheets = Array.prototype.slice.call(document.styleSheets);
      for (const sheet of document.adoptedStyleSheets || []) {
        sheets.push(sheet);
      }
      for (const shadowRoot of shadowRoots) {
        for (const sheet of shadowRoot.styleSheets) {
          sheets.push(sheet);
        }
        for (const sheet of shadowRoot.adoptedStyleSheets || []) {
          sheets.push(sheet);
        }
      }
      for (const sheet of sheets) {
        if (sheetMayShowBadge(sheet)) {
          return true;
        }
      }
      for (const animation of document.getAnimations ? document.getAnimations() : []) {
        const effect = animation.effect;
        const frames = effect && effect.getKeyframes ? effect.getKeyframes() : [];
        for (const frame of frames) {
          if ("content" in frame) {
            return true;
          }
        }
      }
      return false;
    } catch {
      return true;
    }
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

  // The elements of root's subtree, root included, in document order, whose
  // class or id holds a class hint in any letter case (hasBadgeClass without
  // norm, which only changes white space: the hints hold none); and the open
  // shadow roots that those elements host.
  function scanBadgeClassesAndShadowRoots(root) {
    const scan = { byClass: [], shadowRoots: [] };
    const visit = function (el) {
      if (
        includesAnyHint(el.getAttribute("class"), BADGE_CLASS_HINTS) ||
        includesAnyHint(el.getAttribute("id"), BADGE_CLASS_HINTS)
      ) {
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
    const scan = scanBadgeClassesAndShadowRoots(root);
    const pseudoPossible = pseudoBadgeTextPossible(scan.shadowRoots);
    let candidates;
    let allCandidates = null;
    if (pseudoPossible) {
      candidates = [root].concat(Array.prototype.slice.call(root.querySelectorAll("*")));
    } else {
      // An element that is a candidate by its class alone is hidden only when
      // it is floating. Until this step hides something the page is as it
      // was when the step began (it only reads), so such elements that are
      // not floating now are left out; from the first hide on, the walk goes
      // on over every candidate, since a hide may change others' styles.
      const byText = badgeTextElements(root);
      const byClass = scan.byClass;
      candidates = mergeInDocumentOrder(byText, byClass.filter(isFloating));
      allCandidates = function () {
        return mergeInDocumentOrder(byText, byClass);
      };
    }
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
      if (!small || !inArea || isHugeBox(el, rect) || !visible(el)) {
        continue;
      }
      if (
        elementHasAnyText(el, REMOVE_HOME_BADGE_TEXTS) ||
        (hasBadgeClass(el) && isFloating(el)) ||
        (pseudoPossible && pseudoHasBadgeText(el))
      ) {
        hideNode(el);
        if (allCandidates) {
          candidates = allCandidates();
          allCandidates = null;
          i = candidates.indexOf(el);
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

  function nudgeBackgroundImageNodes(button) {
    const elements = [button].concat(Array.prototype.slice.call(button.querySelectorAll("*")));
    for (const el of elements) {
      const style = viewOf(el).getComputedStyle(el);
      if (hasBackgroundImage(style)) {
        shiftBackgroundPosition(el, style);
      }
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
    return wrap.matches(TEXT_ELEMENT_SELECTOR) && normTextOf(wrap) !== "";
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
      if (normTextOf(el) !== "") {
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
    }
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
      normTexts: new Map(),
      ownTargets: new Set(),
      ownParents: new Set(),
      foreignChange: false,
      pageCodeRuns: 0,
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
      observer = new MutationObserver(function () {
        runPass();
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
