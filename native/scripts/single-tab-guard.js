
(function () {
  // Single-tab guard: keeps the web application inside the one desktop window.
  // New-tab links, new-window forms and window.open become navigations of this
  // window; help-centre and feedback pages go to the system browser through the
  // shell's opener bridge. Installed once per document.
  if (window.__SHELL_SINGLE_TAB_PATCHED__) {
    return;
  }
  window.__SHELL_SINGLE_TAB_PATCHED__ = true;

  // ---- constants -----------------------------------------------------------

  var PRODUCT_VARIANT = "__OV_PRODUCT_VARIANT__";
  var PRODUCT_ORIGIN = "__OV_PRODUCT_ORIGIN__";
  var IS_LEGACY = String(PRODUCT_VARIANT).toLowerCase() === "kestrune";

  var HELP_CENTER_OLD_URL = PRODUCT_ORIGIN + "/helpcenter";
  var HELP_CENTER_NEW_URL = PRODUCT_ORIGIN + (IS_LEGACY ? "/helpcenter/3d-review" : "/helpcenter/3d-cad");

  var EXTERNAL_LINK_TEXTS = ["问题反馈", "帮助中心"];
  var EXTERNAL_LINK_KEYWORDS = ["/helpcenter", "/feedback"];
  var INTERNAL_NAV_KEYWORDS = IS_LEGACY ? [] : ["/p/home", "/workbench", "/workspace"];
  var INTERNAL_NAV_TEXTS = IS_LEGACY ? [] : ["返回工作台", "返回主页", "返回首页"];

  var INTERNAL_NAV_BLOCK_TTL_MS = IS_LEGACY ? 0 : 2500;
  var EXTERNAL_INTENT_TTL_MS = 4000;
  var EXTERNAL_INTENT_STORAGE_KEY = "__ov_external_intent_v1__";
  var EXTERNAL_OPENED_STORAGE_KEY = "__ov_external_opened_url_v1__";

  var EXTERNAL_TRIGGER_DEPTH = 8;
  var INTERNAL_TRIGGER_DEPTH = 10;
  var BRIDGE_GUARD_RETRY_DELAYS_MS = [800, 1800];
  var WATCHER_PERIOD_MS = 250;
  var OPEN_URL_COMMAND = "plugin:opener|open_url";

  // ---- per-document state --------------------------------------------------

  var externalIntentUntil = 0;
  var externalIntentBaseHref = "";
  var externalIntentSource = null;
  var lastExternallyOpenedUrl = "";
  var internalNavBlockUntil = 0;

  // The click event the trigger click rule has taken, so that the new-window
  // link rule (the next listener on the same node) leaves it alone.
  var takenClickEvent = null;

  // ---- saved native functions ----------------------------------------------

  var nativeOpen = window.open;
  var nativePushState = null;
  var nativeReplaceState = null;
  var nativeOpenUrl = null;
  var nativeInvoke = null;
  try {
    nativePushState = history.pushState.bind(history);
    nativeReplaceState = history.replaceState.bind(history);
  } catch (error) {
    nativePushState = null;
    nativeReplaceState = null;
  }

  // ---- small helpers -------------------------------------------------------

  function isElement(value) {
    return !!value && typeof value === "object" && value.nodeType === 1 && typeof value.closest === "function";
  }

  function elementOf(value) {
    return isElement(value) ? value : null;
  }

  function containsAny(text, needles) {
    for (var i = 0; i < needles.length; i++) {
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
    } catch (error) {
      return false;
    }
  }

  function ignoreOutcome(result) {
    try {
      if (result && typeof result.then === "function") {
        result.then(undefined, function () {});
      }
    } catch (error) {
      // a result that cannot be observed is ignored as well
    }
  }

  function readStorage(key) {
    try {
      return window.sessionStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }

  function writeStorage(key, value) {
    try {
      window.sessionStorage.setItem(key, value);
    } catch (error) {
      // storage unavailable or full: the closure state still holds
    }
  }

  function removeStorage(key) {
    try {
      window.sessionStorage.removeItem(key);
    } catch (error) {
      // storage unavailable: the closure state still holds
    }
  }

  // ---- addresses -----------------------------------------------------------

  function trimTrailingSlashes(path) {
    return String(path).replace(/\/+$/, "");
  }

  function rewriteHelpCenterUrl(url) {
    if (!url) {
      return url;
    }
    try {
      var parsed = new URL(url);
      var helpCenter = new URL(HELP_CENTER_OLD_URL);
      if (parsed.origin === helpCenter.origin &&
          trimTrailingSlashes(parsed.pathname) === trimTrailingSlashes(helpCenter.pathname)) {
        return HELP_CENTER_NEW_URL;
      }
    } catch (error) {
      return url;
    }
    return url;
  }

  function toAbsoluteUrl(url) {
    if (typeof url !== "string") {
      return null;
    }
    var absolute;
    try {
      absolute = new URL(url, window.location.href).href;
    } catch (error) {
      return null;
    }
    return rewriteHelpCenterUrl(absolute) || null;
  }

  function elementText(element) {
    var text = element.textContent;
    return (text == null ? "" : String(text)).replace(/\s/g, "");
  }

  function hasExternalLinkText(element) {
    return isElement(element) && containsAny(elementText(element), EXTERNAL_LINK_TEXTS);
  }

  function hasInternalNavText(element) {
    return isElement(element) && INTERNAL_NAV_TEXTS.length > 0 &&
      containsAny(elementText(element), INTERNAL_NAV_TEXTS);
  }

  function findTrigger(start, test, depth) {
    var node = elementOf(start);
    for (var visited = 0; node && visited < depth; visited++) {
      if (test(node)) {
        return node;
      }
      node = node.parentElement;
    }
    return null;
  }

  function findExternalTrigger(start) {
    return findTrigger(start, hasExternalLinkText, EXTERNAL_TRIGGER_DEPTH);
  }

  function findInternalNavTrigger(start) {
    return findTrigger(start, hasInternalNavText, INTERNAL_TRIGGER_DEPTH);
  }

  function getElementUrl(element) {
    if (!isElement(element)) {
      return null;
    }
    var anchor = element.closest("a[href]");
    if (anchor && anchor instanceof HTMLAnchorElement && anchor.href) {
      return anchor.href;
    }
    var form = element.closest("form[action]");
    if (form && form instanceof HTMLFormElement) {
      var action = form.getAttribute("action");
      if (action) {
        return action;
      }
    }
    var names = ["href", "data-href", "data-url", "data-link", "to"];
    for (var i = 0; i < names.length; i++) {
      var value = element.getAttribute(names[i]);
      if (value) {
        return value;
      }
    }
    return null;
  }

  function isInternalNavUrl(url) {
    try {
      return !IS_LEGACY && containsAny(new URL(url).pathname.toLowerCase(), INTERNAL_NAV_KEYWORDS);
    } catch (error) {
      return false;
    }
  }

  function shouldOpenExternally(url, trigger) {
    if (!url) {
      return false;
    }
    var parsed;
    try {
      parsed = new URL(url);
    } catch (error) {
      return false;
    }
    if (isInternalNavUrl(parsed.href)) {
      return false;
    }
    var byAddress = containsAny((parsed.hostname + parsed.pathname).toLowerCase(), EXTERNAL_LINK_KEYWORDS);
    var byText = !!trigger && hasExternalLinkText(trigger);
    return byAddress || byText;
  }

  // ---- sending out ---------------------------------------------------------

  function openExternalUrl(url) {
    if (!url) {
      return false;
    }
    try {
      var shell = window.__SHELL__ || {};
      var opener = shell.opener;
      if (opener && typeof opener.openUrl === "function") {
        ignoreOutcome(opener.openUrl(url));
        return true;
      }
      var core = shell.core;
      if (core && typeof core.invoke === "function") {
        ignoreOutcome(core.invoke(OPEN_URL_COMMAND, { url: url }));
        return true;
      }
    } catch (error) {
      // the bridge failed at once: last resort below
    }
    try {
      nativeOpen.call(window, url, "_blank", "noopener,noreferrer");
      return true;
    } catch (error) {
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

  // ---- external intent -----------------------------------------------------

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

  // ---- internal-navigation block -------------------------------------------

  function startInternalNavBlock() {
    internalNavBlockUntil = Date.now() + INTERNAL_NAV_BLOCK_TTL_MS;
    clearExternalIntent();
  }

  function shouldSuppressExternalOpen() {
    return !IS_LEGACY && Date.now() <= internalNavBlockUntil;
  }

  // ---- bridge guard --------------------------------------------------------

  function installShellExternalGuard() {
    if (IS_LEGACY) {
      return;
    }
    try {
      var shell = window.__SHELL__ || {};
      if (shell.__OV_EXTERNAL_GUARD_PATCHED__) {
        return;
      }
      try {
        var opener = shell.opener;
        if (opener && typeof opener.openUrl === "function") {
          nativeOpenUrl = opener.openUrl.bind(opener);
          opener.openUrl = function openUrl(url) {
            if (shouldSuppressExternalOpen()) {
              return Promise.resolve(false);
            }
            return nativeOpenUrl.apply(null, arguments);
          };
        }
      } catch (error) {
        // a member the bridge will not let go of stays as it was
      }
      try {
        var core = shell.core;
        if (core && typeof core.invoke === "function") {
          nativeInvoke = core.invoke.bind(core);
          core.invoke = function invoke(command) {
            if (shouldSuppressExternalOpen() && command === OPEN_URL_COMMAND) {
              return Promise.resolve(false);
            }
            return nativeInvoke.apply(null, arguments);
          };
        }
      } catch (error) {
        // a frozen core keeps its own invoke
      }
      try {
        shell.__OV_EXTERNAL_GUARD_PATCHED__ = true;
      } catch (error) {
        // a bridge that takes no marker is tried again by the next attempt
      }
    } catch (error) {
      // nothing escapes a bridge-guard attempt
    }
  }

  // ---- replaced window.open and history methods ----------------------------

  function guardedWindowOpen(url, target, features) {
    try {
      if (shouldSuppressExternalOpen()) {
        return null;
      }
      var address = typeof url === "string" ? toAbsoluteUrl(url) : null;
      if (address) {
        var source = consumeExternalIntentSource();
        if (shouldOpenExternally(address, source)) {
          openExternalUrl(address);
          return null;
        }
        window.location.assign(address);
        return window;
      }
    } catch (error) {
      // fall through to the page's own window.open
    }
    return nativeOpen.apply(window, arguments);
  }

  function maybeOpenRouteExternally(url) {
    if (typeof url !== "string" && !isUrlObject(url)) {
      return false;
    }
    var address = toAbsoluteUrl(String(url));
    if (!address) {
      return false;
    }
    var source = consumeExternalIntentSource();
    if (!shouldOpenExternally(address, source)) {
      return false;
    }
    return openExternalUrl(address);
  }

  function makeGuardedHistoryMethod(nativeMethod) {
    return function (state, title, url) {
      var handled = false;
      try {
        handled = maybeOpenRouteExternally(url);
      } catch (error) {
        handled = false;
      }
      if (handled) {
        return undefined;
      }
      return nativeMethod.apply(null, arguments);
    };
  }

  // ---- listeners -----------------------------------------------------------

  function primeExternalIntent(event) {
    try {
      var target = elementOf(event.target);
      if (!IS_LEGACY && findInternalNavTrigger(target)) {
        startInternalNavBlock();
        return;
      }
      var trigger = findExternalTrigger(target);
      if (trigger) {
        rememberExternalIntent(trigger);
      }
    } catch (error) {
      // a press is never disturbed
    }
  }

  function takeEvent(event) {
    event.preventDefault();
    event.stopPropagation();
  }

  function handleTriggerClick(event) {
    try {
      var target = elementOf(event.target);
      if (!IS_LEGACY && findInternalNavTrigger(target)) {
        startInternalNavBlock();
        return;
      }
      var trigger = findExternalTrigger(target);
      if (!trigger) {
        return;
      }
      rememberExternalIntent(trigger);
      var raw = getElementUrl(target) || getElementUrl(trigger);
      var address = raw ? toAbsoluteUrl(raw) : null;
      if (!address || !shouldOpenExternally(address, trigger)) {
        return;
      }
      takenClickEvent = event;
      takeEvent(event);
      clearExternalIntent();
      recordOpenedUrl(address);
      openExternalUrl(address);
    } catch (error) {
      // the click goes on unchanged
    }
  }

  function handleBlankTargetClick(event) {
    try {
      if (event === takenClickEvent) {
        return;
      }
      var target = elementOf(event.target);
      if (!target) {
        return;
      }
      var anchor = target.closest("a[target='_blank']");
      if (!anchor) {
        return;
      }
      var raw = anchor.getAttribute("href");
      if (!raw) {
        return;
      }
      var address = toAbsoluteUrl(raw);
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
    } catch (error) {
      // the click goes on unchanged
    }
  }

  function handleBlankTargetSubmit(event) {
    var form;
    try {
      form = event.target;
      if (!(form instanceof HTMLFormElement) ||
          String(form.getAttribute("target") || "").toLowerCase() !== "_blank") {
        return;
      }
    } catch (error) {
      return;
    }
    try {
      var submitter = elementOf(event.submitter);
      var action = form.getAttribute("action");
      var address = toAbsoluteUrl(action ? action : String(window.location.href));
      if (address && shouldOpenExternally(address, submitter || form)) {
        takeEvent(event);
        clearExternalIntent();
        recordOpenedUrl(address);
        openExternalUrl(address);
        return;
      }
    } catch (error) {
      // an address that cannot be handled takes the in-window path
    }
    try {
      event.preventDefault();
      form.setAttribute("target", "_self");
      // The prototype's submit, in case a control named "submit" shadows it.
      HTMLFormElement.prototype.submit.call(form);
    } catch (error) {
      // nothing escapes the listener
    }
  }

  // ---- location watcher and restore step -----------------------------------

  function watchExternalIntent() {
    try {
      if (!isExternalIntentLive()) {
        return;
      }
      var current = toAbsoluteUrl(String(window.location.href));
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
    } catch (error) {
      // the tick does nothing
    }
  }

  function restoreExternalIntent() {
    try {
      var stored = readStorage(EXTERNAL_INTENT_STORAGE_KEY);
      if (!stored) {
        return;
      }
      var intent = JSON.parse(stored);
      var until = intent != null ? Number(intent.until) : NaN;
      var baseHref = intent != null && intent.baseHref ? String(intent.baseHref) : "";
      if (!isFinite(until) || Date.now() > until) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      var current = toAbsoluteUrl(String(window.location.href));
      var base = toAbsoluteUrl(baseHref);
      if (!current || !base || current === base) {
        return;
      }
      // Routes that always stay in the window (the workbench, the home page)
      // are never sent out, also not when an intent led to them.
      if (isInternalNavUrl(current)) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      var opened = readStorage(EXTERNAL_OPENED_STORAGE_KEY) || "";
      if (opened && opened === current) {
        removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
        return;
      }
      removeStorage(EXTERNAL_INTENT_STORAGE_KEY);
      persistOpenedUrl(current);
      openExternalUrl(current);
    } catch (error) {
      // the step ends silently
    }
  }

  // ---- installation --------------------------------------------------------

  installShellExternalGuard();
  try {
    for (var i = 0; i < BRIDGE_GUARD_RETRY_DELAYS_MS.length; i++) {
      setTimeout(installShellExternalGuard, BRIDGE_GUARD_RETRY_DELAYS_MS[i]);
    }
  } catch (error) {
    // no timers: the first attempt stands alone
  }

  try {
    window.open = guardedWindowOpen;
  } catch (error) {
    // window.open stays the page's own
  }

  try {
    if (nativePushState && nativeReplaceState) {
      history.pushState = makeGuardedHistoryMethod(nativePushState);
      history.replaceState = makeGuardedHistoryMethod(nativeReplaceState);
    }
  } catch (error) {
    // history stays the page's own
  }

  try {
    document.addEventListener("pointerdown", primeExternalIntent, true);
    document.addEventListener("mousedown", primeExternalIntent, true);
    document.addEventListener("click", handleTriggerClick, true);
    document.addEventListener("click", handleBlankTargetClick, true);
    document.addEventListener("submit", handleBlankTargetSubmit, true);
  } catch (error) {
    // no document to listen on
  }

  try {
    setInterval(watchExternalIntent, WATCHER_PERIOD_MS);
  } catch (error) {
    // no watcher
  }

  restoreExternalIntent();
})();
