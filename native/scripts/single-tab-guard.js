
(function () {
  // Not in strict mode, on purpose: a bridge member that the shell will not
  // let go of stays as it was when replaced, without an error midway through
  // the installation.

  // Single-tab guard: keeps the web application inside the one desktop window.
  // New-tab links, new-window forms and window.open become navigations of this
  // window; help-centre and feedback pages go to the system browser through the
  // shell's opener bridge. Installed once per document.
  if (window.__SHELL_SINGLE_TAB_PATCHED__) {
    return;
  }
  window.__SHELL_SINGLE_TAB_PATCHED__ = true;

  // ---- constants ------------------------------------------------------------

  const PRODUCT_VARIANT = "__OV_PRODUCT_VARIANT__";
  const PRODUCT_ORIGIN = "__OV_PRODUCT_ORIGIN__";
  const IS_LEGACY = String(PRODUCT_VARIANT).toLowerCase() === "kestrune";

  const HELP_CENTER_OLD_URL = PRODUCT_ORIGIN + "/helpcenter";
  const HELP_CENTER_NEW_URL = PRODUCT_ORIGIN + (IS_LEGACY ? "/helpcenter/3d-review" : "/helpcenter/3d-cad");

  const EXTERNAL_LINK_TEXTS = ["问题反馈", "帮助中心"];
  const EXTERNAL_LINK_KEYWORDS = ["/helpcenter", "/feedback"];
  const INTERNAL_NAV_KEYWORDS = IS_LEGACY ? [] : ["/p/home", "/workbench", "/workspace"];
  const INTERNAL_NAV_TEXTS = IS_LEGACY ? [] : ["返回工作台", "返回主页", "返回首页"];

  const INTERNAL_NAV_BLOCK_TTL_MS = IS_LEGACY ? 0 : 2500;
  const EXTERNAL_INTENT_TTL_MS = 4000;
  const EXTERNAL_INTENT_STORAGE_KEY = "__ov_external_intent_v1__";
  const EXTERNAL_OPENED_STORAGE_KEY = "__ov_external_opened_url_v1__";

  const EXTERNAL_TRIGGER_DEPTH = 8;
  const INTERNAL_TRIGGER_DEPTH = 10;
  const BRIDGE_GUARD_RETRY_DELAYS_MS = [800, 1800];
  const WATCHER_PERIOD_MS = 250;
  const OPEN_URL_COMMAND = "plugin:opener|open_url";

  // ---- per-document state ---------------------------------------------------

  let externalIntentUntil = 0;
  let externalIntentBaseHref = "";
  let externalIntentSource = null;
  let lastExternallyOpenedUrl = "";
  let internalNavBlockUntil = 0;

  // The click event the trigger click rule has taken, so that the new-window
  // link rule (the next listener on the same node) leaves it alone.
  let takenClickEvent = null;

  // ---- saved native functions -----------------------------------------------

  const nativeOpen = window.open;
  let nativePushState;
  let nativeReplaceState;
  let nativeOpenUrl = null;
  let nativeInvoke = null;
  try {
    nativePushState = history.pushState.bind(history);
    nativeReplaceState = history.replaceState.bind(history);
  } catch {
    nativePushState = null;
    nativeReplaceState = null;
  }

  // ---- small helpers --------------------------------------------------------

  function isElement(value) {
    return !!value && typeof value === "object" && value.nodeType === 1 && typeof value.closest === "function";
  }

  function elementOf(value) {
    return isElement(value) ? value : null;
  }

  function containsAny(text, needles) {
    for (let i = 0; i < needles.length; i++) {
      if (text.indexOf(needles[i]) !== -1) {
        return true;
      }
    }
    return false;
  }

  function isUrlObject(value) {
    try {
      return (typeof URL === "function" && value instanceof URL) ||
        Object.prototype.toString.call(value) === "[object URL]";
    } catch {
      return false;
    }
  }

  function ignoreOutcome(result) {
    try {
      if (result && typeof result.then === "function") {
        result.then(undefined, function () {});
      }
    } catch {
      // a result that cannot be observed is ignored as well
    }
  }

  function readStorage(key) {
    try {
      return window.sessionStorage.getItem(key);
    } catch {
      return null;
    }
  }

  function writeStorage(key, value) {
    try {
      window.sessionStorage.setItem(key, value);
    } catch {
      // storage unavailable or full: the closure state still holds
    }
  }

  function removeStorage(key) {
    try {
      window.sessionStorage.removeItem(key);
    } catch {
      // storage unavailable: the closure state still holds
    }
  }

  // ---- addresses ------------------------------------------------------------

  function trimTrailingSlashes(path) {
    return String(path).replace(/\/+$/, "");
  }

  function rewriteHelpCenterUrl(url) {
    if (!url) {
      return url;
    }
    try {
      const parsed = new URL(url);
      const helpCenter = new URL(HELP_CENTER_OLD_URL);
      if (parsed.origin === helpCenter.origin &&
          trimTrailingSlashes(parsed.pathname) === trimTrailingSlashes(helpCenter.pathname)) {
        return HELP_CENTER_NEW_URL;
      }
    } catch {
      return url;
    }
    return url;
  }

  function toAbsoluteUrl(url) {
    if (typeof url !== "string") {
      return null;
    }
    let absolute;
    try {
      absolute = new URL(url, window.location.href).href;
    } catch {
      return null;
    }
    return rewriteHelpCenterUrl(absolute) || null;
  }

  function elementText(element) {
    const text = element.textContent;
    return text == null ? "" : String(text);
  }

  function hasExternalLinkText(element) {
    return isElement(element) && containsAnyIgnoringSpace(elementText(element), EXTERNAL_LINK_TEXTS);
  }

  // Whether the text, with its white space taken out, holds one of the
  // needles (none of which holds white space): the copy without white space
  // is never made.
  function containsAnyIgnoringSpace(text, needles) {
    for (let n = 0; n < needles.length; n++) {
      const needle = needles[n];
      for (let at = text.indexOf(needle[0]); at !== -1; at = text.indexOf(needle[0], at + 1)) {
        let matched = 1;
        for (let i = at + 1; matched < needle.length && i < text.length; i++) {
          const ch = text[i];
          if (ch === needle[matched]) {
            matched++;
          } else if (!/\s/.test(ch)) {
            break;
          }
        }
        if (matched === needle.length) {
          return true;
        }
      }
    }
    return false;
  }

  // The internal-navigation trigger and the external trigger of a press on
  // `start`: the nearest element, up to INTERNAL_TRIGGER_DEPTH and
  // EXTERNAL_TRIGGER_DEPTH elements up from it, whose text holds one of the
  // texts. One walk reads each element's text once for both; once the
  // internal one is found, the external one is of no use and not looked for.
  // Every event of a press (pointerdown, mousedown, click) looks afresh: the
  // page's own handlers may change texts between them.
  function searchTriggers(start) {
    const found = { start: start, internal: null, external: null };
    const depth = Math.max(EXTERNAL_TRIGGER_DEPTH, INTERNAL_NAV_TEXTS.length > 0 ? INTERNAL_TRIGGER_DEPTH : 0);
    let node = elementOf(start);
    for (let visited = 0; node && visited < depth; visited++) {
      const wantInternal = !found.internal && INTERNAL_NAV_TEXTS.length > 0 && visited < INTERNAL_TRIGGER_DEPTH;
      const wantExternal = !found.external && visited < EXTERNAL_TRIGGER_DEPTH;
      if (!wantInternal && !wantExternal) {
        break;
      }
      const text = elementText(node);
      if (wantInternal && containsAnyIgnoringSpace(text, INTERNAL_NAV_TEXTS)) {
        // The external trigger is not looked at once this one is found.
        found.internal = node;
        break;
      }
      if (wantExternal && containsAnyIgnoringSpace(text, EXTERNAL_LINK_TEXTS)) {
        found.external = node;
      }
      node = node.parentElement;
    }
    return found;
  }

  function getElementUrl(element) {
    if (!isElement(element)) {
      return null;
    }
    const anchor = element.closest("a[href]");
    if (anchor && anchor instanceof HTMLAnchorElement && anchor.href) {
      return anchor.href;
    }
    const form = element.closest("form[action]");
    if (form && form instanceof HTMLFormElement) {
      const action = form.getAttribute("action");
      if (action) {
        return action;
      }
    }
    const names = ["href", "data-href", "data-url", "data-link", "to"];
    for (let i = 0; i < names.length; i++) {
      const value = element.getAttribute(names[i]);
      if (value) {
        return value;
      }
    }
    return null;
  }

  function isInternalNavUrl(url) {
    try {
      return !IS_LEGACY && containsAny(new URL(url).pathname.toLowerCase(), INTERNAL_NAV_KEYWORDS);
    } catch {
      return false;
    }
  }

  function shouldOpenExternally(url, trigger) {
    if (!url) {
      return false;
    }
    let parsed;
    try {
      parsed = new URL(url);
    } catch {
      return false;
    }
    if (isInternalNavUrl(parsed.href)) {
      return false;
    }
    const byAddress = containsAny((parsed.hostname + parsed.pathname).toLowerCase(), EXTERNAL_LINK_KEYWORDS);
    const byText = !!trigger && hasExternalLinkText(trigger);
    return byAddress || byText;
  }

  // ---- sending out ----------------------------------------------------------

  function openExternalUrl(url) {
    if (!url) {
      return false;
    }
    try {
      const shell = window.__SHELL__ || {};
      const opener = shell.opener;
      if (opener && typeof opener.openUrl === "function") {
        ignoreOutcome(opener.openUrl(url));
        return true;
      }
      const core = shell.core;
      if (core && typeof core.invoke === "function") {
        ignoreOutcome(core.invoke(OPEN_URL_COMMAND, { url: url }));
        return true;
      }
    } catch {
      // the bridge failed at once: last resort below
    }
    try {
      nativeOpen.call(window, url, "_blank", "noopener,noreferrer");
      return true;
    } catch {
      return false;
    }
  }

  function persistOpenedUrl(url) {
    writeStorage(EXTERNAL_OPENED_STORAGE_KEY, url ? String(url) : "");
  }

  function recordOpenedUrl(url) {
    lastExternallyOpenedUrl = url;
    persistOpenedUrl(url);
  }

  // ---- external intent ------------------------------------------------------

  function isExternalIntentLive() {
    return Date.now() <= externalIntentUntil;
  }

  function persistExternalIntent() {
    writeStorage(EXTERNAL_INTENT_STORAGE_KEY, JSON.stringify({
      until: externalIntentUntil,
      baseHref: externalIntentBaseHref
    }));
  }

  function rememberExternalIntent(trigger) {
    externalIntentUntil = Date.now() + EXTERNAL_INTENT_TTL_MS;
    externalIntentBaseHref = String(window.location.href);
    externalIntentSource = elementOf(trigger);
    persistExternalIntent();
  }

  function clearExternalIntent() {
    externalIntentUntil = 0;
    externalIntentBaseHref = "";
    externalIntentSource = null;
    removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
  }

  function consumeExternalIntentSource() {
    if (isExternalIntentLive()) {
      return externalIntentSource;
    }
    clearExternalIntent();
    return null;
  }

  // ---- internal-navigation block --------------------------------------------

  function startInternalNavBlock() {
    internalNavBlockUntil = Date.now() + INTERNAL_NAV_BLOCK_TTL_MS;
    clearExternalIntent();
  }

  function shouldSuppressExternalOpen() {
    return !IS_LEGACY && Date.now() <= internalNavBlockUntil;
  }

  // ---- bridge guard ---------------------------------------------------------

  function installShellExternalGuard() {
    if (IS_LEGACY) {
      return;
    }
    try {
      const shell = window.__SHELL__ || {};
      if (shell.__OV_EXTERNAL_GUARD_PATCHED__) {
        return;
      }
      try {
        const opener = shell.opener;
        if (opener && typeof opener.openUrl === "function") {
          nativeOpenUrl = opener.openUrl.bind(opener);
          opener.openUrl = function openUrl(url) {
            if (shouldSuppressExternalOpen()) {
              return Promise.resolve(false);
            }
            return nativeOpenUrl.apply(null, arguments);
          };
        }
      } catch {
        // a member the bridge will not let go of stays as it was
      }
      try {
        const core = shell.core;
        if (core && typeof core.invoke === "function") {
          nativeInvoke = core.invoke.bind(core);
          core.invoke = function invoke(command) {
            if (shouldSuppressExternalOpen() && command === OPEN_URL_COMMAND) {
              return Promise.resolve(false);
            }
            return nativeInvoke.apply(null, arguments);
          };
        }
      } catch {
        // a frozen core keeps its own invoke
      }
      try {
        shell.__OV_EXTERNAL_GUARD_PATCHED__ = true;
      } catch {
        // a bridge that takes no marker is tried again by the next attempt
      }
    } catch {
      // nothing escapes a bridge-guard attempt
    }
  }

  // ---- replaced window.open and history methods -----------------------------

  function guardedWindowOpen(url, target, features) {
    try {
      if (shouldSuppressExternalOpen()) {
        return null;
      }
      const address = typeof url === "string" ? toAbsoluteUrl(url) : null;
      if (address) {
        const source = consumeExternalIntentSource();
        if (shouldOpenExternally(address, source)) {
          openExternalUrl(address);
          return null;
        }
        window.location.assign(address);
        return window;
      }
    } catch {
      // fall through to the page's own window.open
    }
    return nativeOpen.apply(window, arguments);
  }

  function maybeOpenRouteExternally(url) {
    if (typeof url !== "string" && !isUrlObject(url)) {
      return false;
    }
    const address = toAbsoluteUrl(String(url));
    if (!address) {
      return false;
    }
    const source = consumeExternalIntentSource();
    if (!shouldOpenExternally(address, source)) {
      return false;
    }
    return openExternalUrl(address);
  }

  function makeGuardedHistoryMethod(nativeMethod) {
    return function (state, title, url) {
      let handled;
      try {
        handled = maybeOpenRouteExternally(url);
      } catch {
        handled = false;
      }
      if (handled) {
        return undefined;
      }
      return nativeMethod.apply(null, arguments);
    };
  }

  // ---- listeners ------------------------------------------------------------

  function primeExternalIntent(event) {
    try {
      const triggers = searchTriggers(elementOf(event.target));
      if (!IS_LEGACY && triggers.internal) {
        startInternalNavBlock();
        return;
      }
      const trigger = triggers.external;
      if (trigger) {
        rememberExternalIntent(trigger);
      }
    } catch {
      // a press is never disturbed
    }
  }

  function takeEvent(event) {
    event.preventDefault();
    event.stopPropagation();
  }

  function handleTriggerClick(event) {
    try {
      const target = elementOf(event.target);
      const triggers = searchTriggers(target);
      if (!IS_LEGACY && triggers.internal) {
        startInternalNavBlock();
        return;
      }
      const trigger = triggers.external;
      if (!trigger) {
        return;
      }
      rememberExternalIntent(trigger);
      const raw = getElementUrl(target) || getElementUrl(trigger);
      const address = raw ? toAbsoluteUrl(raw) : null;
      if (!address || !shouldOpenExternally(address, trigger)) {
        return;
      }
      takenClickEvent = event;
      takeEvent(event);
      clearExternalIntent();
      recordOpenedUrl(address);
      openExternalUrl(address);
    } catch {
      // the click goes on unchanged
    }
  }

  function handleBlankTargetClick(event) {
    try {
      if (event === takenClickEvent) {
        return;
      }
      const target = elementOf(event.target);
      if (!target) {
        return;
      }
      const anchor = target.closest("a[target='_blank']");
      if (!anchor) {
        return;
      }
      const raw = anchor.getAttribute("href");
      if (!raw) {
        return;
      }
      const address = toAbsoluteUrl(raw);
      if (!address) {
        return;
      }
      if (shouldOpenExternally(address, anchor)) {
        takeEvent(event);
        clearExternalIntent();
        recordOpenedUrl(address);
        openExternalUrl(address);
        return;
      }
      takeEvent(event);
      window.location.assign(address);
    } catch {
      // the click goes on unchanged
    }
  }

  function handleBlankTargetSubmit(event) {
    let form;
    try {
      form = event.target;
      if (!(form instanceof HTMLFormElement) ||
          String(form.getAttribute("target") || "").toLowerCase() !== "_blank") {
        return;
      }
    } catch {
      return;
    }
    try {
      const submitter = elementOf(event.submitter);
      const action = form.getAttribute("action");
      const address = toAbsoluteUrl(action ? action : String(window.location.href));
      if (address && shouldOpenExternally(address, submitter || form)) {
        takeEvent(event);
        clearExternalIntent();
        recordOpenedUrl(address);
        openExternalUrl(address);
        return;
      }
    } catch {
      // an address that cannot be handled takes the in-window path
    }
    try {
      event.preventDefault();
      form.setAttribute("target", "_self");
      // The prototype's submit, in case a control named "submit" shadows it.
      HTMLFormElement.prototype.submit.call(form);
    } catch {
      // nothing escapes the listener
    }
  }

  // ---- location watcher and restore step ------------------------------------

  function watchExternalIntent() {
    try {
      if (!isExternalIntentLive()) {
        return;
      }
      const current = toAbsoluteUrl(String(window.location.href));
      if (!current || current === externalIntentBaseHref) {
        return;
      }
      if (current === lastExternallyOpenedUrl) {
        clearExternalIntent();
        return;
      }
      if (!shouldOpenExternally(current, externalIntentSource)) {
        return;
      }
      clearExternalIntent();
      recordOpenedUrl(current);
      openExternalUrl(current);
    } catch {
      // the tick does nothing
    }
  }

  function restoreExternalIntent() {
    try {
      const stored = readStorage(EXTERNAL_INTENT_STORAGE_KEY);
      if (!stored) {
        return;
      }
      const intent = JSON.parse(stored);
      const until = intent != null ? Number(intent.until) : NaN;
      const baseHref = intent != null && intent.baseHref ? String(intent.baseHref) : "";
      if (!isFinite(until) || Date.now() > until) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      const current = toAbsoluteUrl(String(window.location.href));
      const base = toAbsoluteUrl(baseHref);
      if (!current || !base || current === base) {
        return;
      }
      // Routes that always stay in the window (the workbench, the home page)
      // are never sent out, also not when an intent led to them.
      if (isInternalNavUrl(current)) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      const opened = readStorage(EXTERNAL_OPENED_STORAGE_KEY) || "";
      if (opened && opened === current) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
      persistOpenedUrl(current);
      openExternalUrl(current);
    } catch {
      // the step ends silently
    }
  }

  // ---- installation ---------------------------------------------------------

  installShellExternalGuard();
  try {
    for (let i = 0; i < BRIDGE_GUARD_RETRY_DELAYS_MS.length; i++) {
      setTimeout(installShellExternalGuard, BRIDGE_GUARD_RETRY_DELAYS_MS[i]);
    }
  } catch {
    // no timers: the first attempt stands alone
  }

  try {
    window.open = guardedWindowOpen;
  } catch {
    // window.open stays the page's own
  }

  try {
    if (nativePushState && nativeReplaceState) {
      history.pushState = makeGuardedHistoryMethod(nativePushState);
      history.replaceState = makeGuardedHistoryMethod(nativeReplaceState);
    }
  } catch {
    // history stays the page's own
  }

  try {
    document.addEventListener("pointerdown", primeExternalIntent, true);
    document.addEventListener("mousedown", primeExternalIntent, true);
    document.addEventListener("click", handleTriggerClick, true);
    document.addEventListener("click", handleBlankTargetClick, true);
    document.addEventListener("submit", handleBlankTargetSubmit, true);
  } catch {
    // no document to listen on
  }

  try {
    setInterval(watchExternalIntent, WATCHER_PERIOD_MS);
  } catch {
    // no watcher
  }

  restoreExternalIntent();
})();
